#pragma once
/// A prop that speaks once per interval: its pivot pulses and a sound-wave visual flashes. How
/// loud it sounds comes from how deep it sits in front of the camera; loud enough, seen and with
/// the bird standing inside its volume, it fires the next element of its trigger array.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/curve.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class av_Bird;
class Collider;
class SceneObject;
class TouchOrbit;
template <class T>
class TypeInfo;

class LoudSpeaker final : public Component {
public:
    static constexpr std::string_view kPivotName = "Pivot";

    static void Describe(TypeInfo<LoudSpeaker>& type);

    LoudSpeaker();

    /// Seconds of game time between two speaks.
    float SpeakInterval = 1.0f;
    /// The pivot's uniform scale by the time since the last speak; the visual hides after its
    /// last key.
    AnimationCurve SpeakAnimation;
    /// Base loudness, and the divisor of the loudness ratio.
    float VolumeDefault = 0.0f;
    /// (near, far) depths in front of the camera's near plane over which the added loudness
    /// changes; nearer than near counts not at all.
    Vec2 DistanceRange{0.0f};
    /// Loudness added at the far (x) and the near (y) depth.
    Vec2 VolumeRange{0.0f};
    /// The bird is influenced from this loudness ratio on.
    float InflunceVolumeScale = 0.0f;
    Ref<av_Bird> Bird;
    /// One element fires per influence, in turn.
    std::vector<Ref<SceneObject>> triggersWhenInflunceTarget;
    Color debugColor{0.0f, 1.0f, 0.0f, 0.2f};

    /// Runs the influence test once.
    void Speak();
    void InflenceTarget();
    /// Fires the next element of the trigger array.
    void influence();
    /// The loudness at a signed depth from the camera's near plane; none nearer than near.
    std::optional<float> LoudnessAt(float depth) const;

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    bool IsBird(const Collider& other) const;
    void ShowSound(bool shown);

    bool targetInInfluence_ = false;
    int eventId_ = 0;
    bool canInfluence_ = true;
    float time_ = 0.0f;
    Ref<SceneObject> pivotTm_;
    Ref<SceneObject> soundTm_;
    Ref<TouchOrbit> orbit_;
};

}  // namespace sl
