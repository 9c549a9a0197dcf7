#pragma once
/// The player's trail sprite ("Trail_Sprite"): activated by a boost orb, it spins around the
/// player on its clip, then leaves the player and flies to the object tagged "LandMark", widening
/// its line on the way, and goes back onto the player on arrival.

#include "platform/audio/audio_clip.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Animation;
class Collider;
class LineRenderer;
class ParticleAttractor;
class SceneObject;
template <class T>
class TypeInfo;

class SpriteTrail : public Component {
public:
    static constexpr float kSpinAnimSpeed = 1.0f;
    static constexpr float kMoveSpeed = 2.0f;
    static constexpr float kWidthScaleTarget = 2.0f;

    static void Describe(TypeInfo<SpriteTrail>& type);

    /// Holds the clip "Trail_Sprite"; without it the trail does nothing.
    Ref<Animation> SpinAnim;
    float SpinAnimSpeed = kSpinAnimSpeed;
    /// Units per second of game time toward the landmark.
    float MoveSpeed = kMoveSpeed;
    /// The line's width on arrival, as a factor of its width at wake.
    float WidthScaleTarget = kWidthScaleTarget;
    /// Played while flying.
    AudioClip Audio;
    /// Follows the spin and is pulled to the landmark during the flight.
    Ref<SceneObject> Effect;

    /// Detached from the player and on its way to the landmark.
    bool Flying() const;
    SceneObject* Target() const { return target_.Get(); }

    /// Ends a flight and puts the trail back on the player.
    void Restore();

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnStep() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void StartFlight();
    void SetWidth(float width);

    double startTime_ = 0;
    Vec3 startPosition_{0.0f};
    float journeyLength_ = 0.0f;
    Ref<SceneObject> target_;
    Ref<SceneObject> orgParent_;
    Vec3 orgLocalPosition_{0.0f};
    Vec3 orgLocalScale_{1.0f};
    Ref<LineRenderer> renderer_;
    float lineRendererWidthOrg_ = 0.0f;
    float lineRendererWidthTarget_ = 0.0f;
    Ref<SceneObject> fx_;
    Ref<ParticleAttractor> pal_;
};

}  // namespace sl
