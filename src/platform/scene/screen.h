#pragma once
/// The drawable screen: its size in pixels, its density and the full-screen modes it offers.
/// With no display the size is 1280 x 720; the window layer reports the real values and applies
/// resolution requests (only in full screen).

#include <optional>
#include <vector>

#include "platform/scene/field_codec.h"

namespace sl {

/// A rectangle by its bottom-left corner and size: pixels, or fractions of the screen.
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 1;
    float height = 1;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

/// A full-screen mode of the device.
struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;  // Hz; 0 when unknown
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

/// A resolution asked for by the game, waiting for the window layer.
struct ResolutionRequest {
    int width = 0;
    int height = 0;
    bool fullScreen = false;
};

/// Whether the display may dim and sleep while the game runs.
enum class SleepTimeout { SystemSetting, NeverSleep };

class Screen {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
    /// Reported when the display does not say.
    static constexpr float kDefaultDpi = 96;

    static int Width();
    static int Height();
    static float Dpi();
    /// The device's full-screen modes; with no display, the default size alone.
    static const std::vector<Resolution>& Resolutions();
    /// Records the request; the size changes once the window layer has applied it.
    static void SetResolution(int width, int height, bool fullScreen);
    /// The last request not yet taken by the window layer.
    static const std::optional<ResolutionRequest>& PendingResolution();
    /// The window layer applies it between frames.
    static void SetSleepTimeout(SleepTimeout timeout);
    static SleepTimeout GetSleepTimeout();

    // For the window layer.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetResolutions(std::vector<Resolution> modes);
    static std::optional<ResolutionRequest> TakePendingResolution();
};

/// Written in data as [x, y, width, height].
template <>
struct FieldCodec<ScreenRect> {
    static bool Read(const Value& v, ScreenRect& out, FieldReader& r) {
        float f[4];
        if (!detail::ReadFloats<4>(v, f, r)) return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
    static Value Write(const ScreenRect& in) {
        const float f[4] = {in.x, in.y, in.width, in.height};
        return detail::WriteFloats<4>(f);
    }
    static void Remap(ScreenRect&, const RefRemap&) {}
};

}  // namespace sl
