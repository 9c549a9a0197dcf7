#pragma once
/// Drawing: every frame, each enabled camera in increasing depth draws what it sees into its rect
/// of the screen or into its target texture: sky, then opaque queues front to back, then
/// transparent ones back to front, lit by the scene's lights with the sun's shadow and fog.

#include <memory>

#include "platform/scene/camera.h"
#include "platform/scene/engine.h"

namespace sl {

class RenderSystem final : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    /// The drawing system of the running engine, or none (nothing is drawn).
    static RenderSystem* Current();

    void Draw() override;
    void Forget(const EngineObject& object) override;

    /// Draws `camera` now, into its target texture or screen rect, whether or not it is enabled
    /// (reflection cameras draw on demand from about-to-draw notices).
    void RenderCamera(Camera& camera);

    /// Frames drawn since the system was made.
    std::uint64_t FrameCount() const;
    /// Draw calls of the last frame, for benchmarks.
    int LastDrawCalls() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Draws `camera` now through the running drawing system; nothing without one.
void RenderCamera(Camera& camera);

}  // namespace sl
