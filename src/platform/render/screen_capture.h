#pragma once
/// Pictures of what was drawn: the whole screen or a rect of it, read back after drawing.

#include <filesystem>
#include <memory>

#include "platform/render/texture.h"
#include "platform/scene/screen.h"

namespace sl {

class ScreenCapture {
public:
    /// The screen's pixels (bottom row first); empty without a context. Call once the frame is
    /// drawn, from an end-of-frame routine.
    static Image ReadScreenPixels();
    /// A pixel rect of the screen, clipped to it.
    static Image ReadScreenPixels(ScreenRect rect);
    /// The screen as a new texture.
    static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
    /// Writes the screen to a ".png" or ".jpg" file; false (logged) when it cannot.
    static bool CaptureScreenshot(const std::filesystem::path& path);
};

}  // namespace sl
