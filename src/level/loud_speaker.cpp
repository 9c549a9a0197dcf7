/*
 * Runs a speaking clock, pulses the pivot with it and tests at each speak whether the bird is
 * influenced. OnStep drives it all: when the clock wraps it calls InflenceTarget, which asks
 * LoudnessAt and, if the result is loud enough, calls influence. The contact and visibility
 * callbacks only set flags that the next test reads, so entering the volume fires nothing by
 * itself. Speak runs the test alone and leaves the clock and the visual as they are.
 */
#include "level/loud_speaker.h"

#include <algorithm>

#include "core/game_manager.h"
#include "perspective/camera/touch_orbit.h"
#include "platform/math/scalar.h"
#include "platform/physics/collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/curve_codec.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "world/av_bird.h"

namespace sl {

namespace {

/// Up to twice the size at a quarter second and back at half a second.
AnimationCurve DefaultSpeakAnimation() {
    return AnimationCurve({{0.0f, 1.0f, 0.0f, 0.0f}, {0.25f, 2.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}});
}

/// The first child of the pivot's first child; none for a pivot without grandchildren.
SceneObject* SoundVisualOf(const SceneObject& pivot) {
    if (pivot.ChildCount() == 0) return nullptr;
    const SceneObject& first = pivot.Child(0);
    return first.ChildCount() > 0 ? &first.Child(0) : nullptr;
}

}  // namespace

LoudSpeaker::LoudSpeaker() : SpeakAnimation(DefaultSpeakAnimation()) {}

void LoudSpeaker::Describe(TypeInfo<LoudSpeaker>& type) {
    type.Field("SpeakInterval", &LoudSpeaker::SpeakInterval)
        .Field("SpeakAnimation", &LoudSpeaker::SpeakAnimation)
        .Field("VolumeDefault", &LoudSpeaker::VolumeDefault)
        .Field("DistanceRange", &LoudSpeaker::DistanceRange)
        .Field("VolumeRange", &LoudSpeaker::VolumeRange)
        .Field("InflunceVolumeScale", &LoudSpeaker::InflunceVolumeScale)
        .Field("Bird", &LoudSpeaker::Bird)
        .Field("triggersWhenInflunceTarget", &LoudSpeaker::triggersWhenInflunceTarget)
        .Field("debugColor", &LoudSpeaker::debugColor)
        .Operation("Speak", &LoudSpeaker::Speak);
}

void LoudSpeaker::OnWake() {
    SceneObject* pivot = Object().FindChild(kPivotName);
    // The pivot may also be a sibling: if this object has no such child, its parent is searched.
    // Without a pivot both references stay unset, and the influence test still works.
    if (!pivot && Object().Parent()) pivot = Object().Parent()->FindChild(kPivotName);
    if (!pivot) return;
    pivotTm_ = pivot;
    soundTm_ = SoundVisualOf(*pivot);
    ShowSound(false);
}

void LoudSpeaker::OnEnable() {
    // A clock at zero makes the first counted step speak at once. The scale is reset because
    // switching off may have interrupted a pulse.
    time_ = 0.0f;
    if (SceneObject* pivot = pivotTm_.Get()) pivot->GetTransform().SetLocalScale(Vec3(1.0f));
}

void LoudSpeaker::OnDisable() {
    ShowSound(false);
}

void LoudSpeaker::OnStep() {
    if (!orbit_) {
        if (Camera* camera = Camera::Main()) orbit_ = camera->GetComponent<TouchOrbit>();
    }
    // The clock stands still while the camera turns.
    if (const TouchOrbit* orbit = orbit_.Get(); orbit && orbit->InRotation()) return;
    // The comparison with zero is exact because zero is assigned, not computed. With an interval
    // of 1 and steps of 0.25, speaks come at the first step and again at the fifth. Time beyond
    // the interval is dropped, not carried over.
    if (time_ == 0.0f || time_ >= SpeakInterval) {
        InflenceTarget();
        ShowSound(true);
        time_ = 0.0f;
    }
    const auto keys = SpeakAnimation.Keys();
    // A curve with fewer than two keys animates nothing and never hides the visual, which then
    // stays shown until the component is switched off.
    if (keys.size() >= 2) {
        if (SceneObject* pivot = pivotTm_.Get()) {
            pivot->GetTransform().SetLocalScale(Vec3(SpeakAnimation.Evaluate(time_)));
        }
        if (time_ >= keys.back().time) ShowSound(false);
    }
    // The clock advances last, so the step that speaks evaluates the curve at time 0.
    time_ += Time::DeltaTime();
}

void LoudSpeaker::Speak() {
    InflenceTarget();
}

std::optional<float> LoudSpeaker::LoudnessAt(float depth) const {
    const float nearDepth = DistanceRange.x;
    const float farDepth = DistanceRange.y;
    if (depth < nearDepth) return std::nullopt;
    // An empty range is a step: all the near loudness at its depth, the far one beyond.
    const float t = farDepth > nearDepth ? 1.0f - (depth - nearDepth) / (farDepth - nearDepth)
                                         : (depth == nearDepth ? 1.0f : 0.0f);
    const float added = Lerp(VolumeRange.x, VolumeRange.y, t);
    return std::max(added + VolumeDefault, 0.0f);
}

void LoudSpeaker::InflenceTarget() {
    const av_Bird* bird = Bird.Get();
    // canInfluence_ starts out true, so the speaker counts as seen until it is first reported
    // invisible.
    if (!canInfluence_ || !bird || !bird->OnGround() || !targetInInfluence_) return;
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const Transform& view = camera->GetTransform();
    const Vec3 forward = view.Forward();
    const Vec3 nearPoint = view.Position() + forward * camera->NearClipPlane();
    // Measured along the view direction, so moving sideways across the screen does not change the
    // depth. It is negative behind the near plane.
    const float depth = glm::dot(GetTransform().Position() - nearPoint, forward);
    const std::optional<float> loudness = LoudnessAt(depth);
    // A loudness of 1.25 over a VolumeDefault of 0.5 is a ratio of 2.5, which passes any scale up
    // to and including 2.5.
    if (loudness && *loudness / VolumeDefault >= InflunceVolumeScale) influence();
}

void LoudSpeaker::influence() {
    if (triggersWhenInflunceTarget.empty()) return;
    // The array is public and may have shrunk since the last firing, which would leave the index
    // past its end.
    if (eventId_ >= static_cast<int>(triggersWhenInflunceTarget.size())) eventId_ = 0;
    // The element is copied and the index moved on before the trigger starts, so a trigger that
    // changes the array or calls back in does not disturb this firing. Three elements fire as 0,
    // 1, 2, 0.
    const Ref<SceneObject> element = triggersWhenInflunceTarget[static_cast<std::size_t>(eventId_)];
    eventId_ = (eventId_ + 1) % static_cast<int>(triggersWhenInflunceTarget.size());
    if (GameManager* game = GameManager::Instance()) game->StartTrigger(element);
}

bool LoudSpeaker::IsBird(const Collider& other) const {
    const av_Bird* bird = Bird.Get();
    // With no Bird set every collider matches, but InflenceTarget still refuses to fire without
    // one.
    return !bird || &other.Object() == &bird->Object();
}

void LoudSpeaker::OnTriggerEnter(Collider& other) {
    if (IsBird(other)) targetInInfluence_ = true;
}

void LoudSpeaker::OnTriggerStay(Collider& other) {
    // Repeating the entry test picks up a Bird that is assigned while it already stands inside.
    if (IsBird(other)) targetInInfluence_ = true;
}

void LoudSpeaker::OnTriggerExit(Collider& other) {
    if (IsBird(other)) targetInInfluence_ = false;
}

void LoudSpeaker::OnBecameVisible() {
    canInfluence_ = true;
}

void LoudSpeaker::OnBecameInvisible() {
    canInfluence_ = false;
}

void LoudSpeaker::ShowSound(bool shown) {
    if (SceneObject* sound = soundTm_.Get()) sound->SetActive(shown);
}

}  // namespace sl
