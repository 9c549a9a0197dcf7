#pragma once
/// Fonts found by family name through the system's font configuration, opened per pixel size,
/// with one CJK-capable font for glyphs the chosen font lacks. Measuring needs no window.

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/ui_draw_list.h"

namespace sl {

class FontLibrary {
public:
    /// Used for every text that names no family, and for glyphs other fonts lack.
    static constexpr std::string_view kFallbackFamily = "WenQuanYi Micro Hei";

    /// The process's fonts. They hold no game state, so they outlive engines.
    static FontLibrary& Get();
    ~FontLibrary();

    /// Width of `utf8` in pixels at `pixelSize`.
    float Width(std::string_view family, int pixelSize, std::string_view utf8);
    /// Distance between baselines of consecutive lines.
    float LineHeight(std::string_view family, int pixelSize);
    /// The text drawn white on clear; nullptr when no font could be opened or the text is empty.
    std::shared_ptr<const UiBitmap> Rasterise(std::string_view family, int pixelSize, std::string_view utf8);

private:
    struct Impl;
    FontLibrary();
    std::unique_ptr<Impl> impl_;
};

}  // namespace sl
