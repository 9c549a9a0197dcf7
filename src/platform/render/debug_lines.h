#pragma once
/// Lines for the developer's eyes that last one frame: anything may add them while a frame runs,
/// and the main camera draws that frame's lines over its picture. They are kept only while shown,
/// which is off by default, so the game looks and plays the same with or without them.

#include <span>

#include "platform/math/color.h"
#include "platform/math/types.h"

namespace sl {

class Camera;

struct DebugLine {
    Vec3 from{0};
    Vec3 to{0};
    Color color = Color::White();
};

class DebugLines {
public:
    static bool Shown();
    /// Turning them off drops the lines kept so far.
    static void SetShown(bool shown);

    /// A line in world space for this frame; nothing while the lines are not shown.
    static void Add(Vec3 from, Vec3 to, const Color& color);
    /// The lines added during this frame (none once a later frame has begun).
    static std::span<const DebugLine> ThisFrame();

    /// Draws this frame's lines with `camera`'s view over what is in `framebuffer`, inside the pixel
    /// rectangle from (x, y), not hidden by the scene. Needs a current context.
    static void Draw(const Camera& camera, unsigned framebuffer, int x, int y, int width, int height);
};

}  // namespace sl
