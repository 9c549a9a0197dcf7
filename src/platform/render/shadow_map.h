#pragma once
/// The main light's shadow: a depth picture seen from the light, fitted round the part of the
/// camera's view that lies within the shadow distance.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/types.h"
#include "platform/scene/camera.h"

namespace sl {

/// One shape drawn into the shadow picture: which triangles (a GPU mesh's content stamp), and where.
struct ShadowCaster {
    std::uint64_t mesh = 0;
    Mat4 model{1};
    friend bool operator==(const ShadowCaster&, const ShadowCaster&) = default;
};

class ShadowMap {
public:
    static constexpr int kMinSize = 256;
    static constexpr int kMaxSize = 4096;

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// Fits the light's box round the camera's view up to `distance` and makes a `size` x `size`
    /// depth target; false when the driver gives no usable target.
    bool Fit(const Camera& camera, Quat lightRotation, float distance, int size);
    /// Whether the picture already holds `casters` seen through the current fit, so drawing them
    /// again would change nothing.
    bool Holds(std::span<const ShadowCaster> casters) const;
    /// Binds the fitted target, cleared, for drawing casters.
    void Begin();
    /// Back to no target; the picture holds `casters` and is ready to sample.
    void End(std::span<const ShadowCaster> casters);

    /// World to light clip space, for drawing casters.
    const Mat4& LightViewProjection() const { return viewProjection_; }
    /// World to shadow-picture coordinates (0..1 in x, y and depth), for receivers.
    Mat4 ReceiverMatrix() const;
    /// The world size of one texel, for the soft filter and the normal bias.
    float TexelWorldSize() const { return texelWorld_; }
    unsigned Texture() const { return texture_; }
    int Size() const { return size_; }

    /// World to light clip space for the sphere round `center`, moved in whole texels of a `size`
    /// picture so shadow edges stay still while the view moves.
    static Mat4 FitLightBox(Vec3 center, float radius, Quat lightRotation, int size, float* texelWorld);

private:
    bool Make(int size);
    void Release();

    unsigned texture_ = 0;
    unsigned framebuffer_ = 0;
    std::uint32_t generation_ = 0;
    int size_ = 0;
    Mat4 viewProjection_{1};
    float texelWorld_ = 0;
    /// What the picture holds; `drawn_` is false until it holds anything on this target.
    bool drawn_ = false;
    Mat4 drawnViewProjection_{1};
    std::vector<ShadowCaster> drawnCasters_;
};

}  // namespace sl
