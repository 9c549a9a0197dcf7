#pragma once
/// A burning tip that sets a tinder alight when, seen along `CamDir`, the two touch on screen and
/// nothing on layer "TransparentFX" stands between them. Firing runs the trigger array, shows the
/// smoke and brings up the rain cloud, which then builds up while the camera looks along `CamDir`
/// and fades back while it looks elsewhere, until it has fully rained. "RainCloud" keeps that the
/// cloud came up.

#include <array>
#include <vector>

#include "platform/math/types.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Camera;
class RainCloud;
class SceneObject;
template <class T>
class TypeInfo;

class Cigarette : public Component {
public:
    /// The camera's forward axis must agree with `CamDir` at least this well.
    static constexpr float kViewAlignment = 0.9f;
    static constexpr int kMaxHits = 5;
    /// Only the tinder's first children serve as ray targets.
    static constexpr std::size_t kRayTargets = 4;

    static void Describe(TypeInfo<Cigarette>& type);

    Ref<SceneObject> Tinder;
    /// Screen pixels: the tip and the tinder touch when closer than this.
    float Threshold = 0;
    Ref<sl::RainCloud> RainCloud;
    /// Zero switches the cigarette off entirely.
    Vec3 CamDir{0};
    std::vector<Ref<SceneObject>> triggersWhenFired;
    float rayCastDistance = 4000;

    bool Fired() const { return fired_; }
    /// Sets the tinder alight, once.
    void Fire();

protected:
    void OnWake() override;
    void OnStep() override;

private:
    /// The cloud is there and still steered.
    sl::RainCloud* SteeredCloud() const;
    bool TouchesOnScreen(const Camera& camera, const SceneObject& tinder) const;
    bool LineOfSightClear(const SceneObject& tinder);

    Ref<SceneObject> tip_;
    Ref<SceneObject> fireFx_;
    Ref<SceneObject> smokeFx_;
    bool fired_ = false;
    std::array<RaycastHit, kMaxHits> hitResults_{};
};

}  // namespace sl
