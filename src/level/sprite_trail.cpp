/*
 * Takes a trail through a spin and a flight each time its object is enabled. OnEnable plays the
 * clip and finds the landmark; OnStep waits while the clip plays under the parent, then
 * StartFlight detaches the object and later steps move it by elapsed time. Touching the landmark
 * calls Restore, which puts back parent, place, scale and width and deactivates the object. The
 * parent link doubles as the state: with a parent the trail spins, without one it flies.
 */
#include "level/sprite_trail.h"

#include <algorithm>

#include "core/sound/sound_manager.h"
#include "level/particle_attractor.h"
#include "platform/animation/animation.h"
#include "platform/math/scalar.h"
#include "platform/math/vector_ops.h"
#include "platform/physics/collider.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {
constexpr std::string_view kClip = "Trail_Sprite";
constexpr std::string_view kLandMarkTag = "LandMark";
}  // namespace

void SpriteTrail::Describe(TypeInfo<SpriteTrail>& type) {
    type.Field("SpinAnim", &SpriteTrail::SpinAnim)
        .Field("SpinAnimSpeed", &SpriteTrail::SpinAnimSpeed)
        .Field("MoveSpeed", &SpriteTrail::MoveSpeed)
        .Field("WidthScaleTarget", &SpriteTrail::WidthScaleTarget)
        .Field("Audio", &SpriteTrail::Audio)
        .Field("Effect", &SpriteTrail::Effect)
        .Operation("Restore", &SpriteTrail::Restore);
}

bool SpriteTrail::Flying() const {
    return target_ && !Object().Parent();
}

void SpriteTrail::OnWake() {
    const Transform& own = GetTransform();
    orgParent_ = Object().Parent();
    orgLocalPosition_ = own.LocalPosition();
    orgLocalScale_ = own.LocalScale();
    renderer_ = GetComponent<LineRenderer>();
    if (const LineRenderer* line = renderer_.Get()) {
        lineRendererWidthOrg_ = line->startWidth;
        lineRendererWidthTarget_ = lineRendererWidthOrg_ * WidthScaleTarget;
    }
}

void SpriteTrail::OnEnable() {
    Animation* spin = SpinAnim.Get();
    if (!spin) return;
    if (AnimationState* clip = spin->State(kClip)) clip->SetSpeed(SpinAnimSpeed);
    spin->Play(kClip);
    target_ = Engine::Current().FindWithTag(kLandMarkTag);
    // The effect is created on the first enabling and reused afterwards, since Restore only
    // deactivates it.
    if (!fx_ && Effect) {
        fx_ = &Engine::Current().Instantiate(*Effect);
        pal_ = ParticleAttractor::FindIn(*fx_);
    }
    if (SceneObject* fx = fx_.Get()) {
        fx->GetTransform().SetPositionAndRotation(GetTransform().Position(), IdentityQuat());
        fx->SetActive(true);
        if (pal_) pal_->PullTo(nullptr);
    }
}

void SpriteTrail::OnStep() {
    SceneObject* target = target_.Get();
    if (!target) return;
    Transform& own = GetTransform();
    if (Object().Parent()) {
        const Animation* spin = SpinAnim.Get();
        if (spin && spin->IsPlaying(kClip)) {
            if (SceneObject* fx = fx_.Get()) fx->GetTransform().SetPosition(own.Position());
            return;
        }
        StartFlight();
    }
    const Vec3 goal = target->GetTransform().Position();
    // A flight of 10 units at MoveSpeed 2 is half done after 2.5 seconds (2.5 * 2 / 10 = 0.5) and
    // at the goal after 5. The length is fixed at the start while the goal is read each step, so a
    // landmark that moves is still met at that time. A zero length counts as arrived and avoids
    // the division.
    const float fraction =
        journeyLength_ > 0
            ? std::clamp(static_cast<float>(Time::Seconds() - startTime_) * MoveSpeed / journeyLength_, 0.0f,
                         1.0f)
            : 1.0f;
    own.SetPosition(Lerp(startPosition_, goal, fraction));
    SetWidth(Lerp(lineRendererWidthOrg_, lineRendererWidthTarget_, fraction));
}

// Needs a live target_, which OnStep has just tested.
void SpriteTrail::StartFlight() {
    SceneObject* target = target_.Get();
    Object().SetParent(nullptr, true);
    startTime_ = Time::Seconds();
    startPosition_ = GetTransform().Position();
    journeyLength_ = glm::distance(startPosition_, target->GetTransform().Position());
    if (Audio) {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(Audio, Object(), -1);
    }
    if (pal_) pal_->PullTo(target);
}

void SpriteTrail::OnTriggerEnter(Collider& other) {
    // The landmark's collider must sit on the tagged object itself.
    if (target_ && &other.Object() == target_.Get()) Restore();
}

void SpriteTrail::Restore() {
    if (Audio) {
        if (SoundManager* sound = SoundManager::Instance()) sound->StopSound(Object());
    }
    if (pal_) pal_->PullTo(nullptr);
    if (SceneObject* fx = fx_.Get()) fx->SetActive(false);
    Transform& own = GetTransform();
    Object().SetParent(orgParent_.Get(), true);
    own.SetLocalPosition(orgLocalPosition_);
    own.SetLocalScale(orgLocalScale_);
    SetWidth(lineRendererWidthOrg_);
    // Without a target Flying turns false and OnStep idles until OnEnable looks the landmark up
    // again.
    target_ = {};
    if (Object().ActiveSelf()) Object().SetActive(false);
}

void SpriteTrail::SetWidth(float width) {
    if (LineRenderer* line = renderer_.Get()) {
        line->startWidth = width;
        line->endWidth = width;
    }
}

}  // namespace sl
