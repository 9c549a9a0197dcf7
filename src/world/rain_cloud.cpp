/*
 * Builds up a cloud and then its rain by ramping emission rates and the cloud's alpha, and runs
 * the same ramps backwards while dir_ is -1. Two clocks share the work: rainTime_ waits at -1
 * until cloudTime_ reaches its end, and while it is above 0 the cloud step is held. Start and Stop
 * only set dir_, so a reversal carries on from the point reached. Full rain starts the listed
 * triggers and switches the component off.
 */
#include "world/rain_cloud.h"

#include <algorithm>

#include "core/game_manager.h"
#include "platform/audio/sound_emitter.h"
#include "platform/math/scalar.h"
#include "platform/render/material.h"
#include "platform/render/material_list.h"
#include "platform/render/particle_system.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {
constexpr const char* kCloudName = "Cloud";
constexpr const char* kRainName = "Rain";
constexpr const char* kRainSheetName = "RainSheet";
constexpr const char* kCloudShapeName = "RainCloud";
constexpr const char* kColor = "_Color";

/// How far along a ramp of `length` seconds `time` is; a ramp of no length is always full.
float RampFraction(float time, float length) {
    // The negated test also sends a NaN length to the full end instead of dividing by it.
    if (!(length > 0)) return 1;
    return std::clamp(time / length, 0.0f, 1.0f);
}
}  // namespace

void RainCloud::Describe(TypeInfo<RainCloud>& type) {
    type.Field("cloudGenTime", &RainCloud::cloudGenTime)
        .Field("rainGenTime", &RainCloud::rainGenTime)
        .Field("cloudEmissionMin", &RainCloud::cloudEmissionMin)
        .Field("cloudEmissionMax", &RainCloud::cloudEmissionMax)
        .Field("rainEmissionMin", &RainCloud::rainEmissionMin)
        .Field("rainEmissionMax", &RainCloud::rainEmissionMax)
        .Field("triggersWhenGen", &RainCloud::triggersWhenGen)
        .Field("ambientRain", &RainCloud::ambientRain)
        .Field("cloudTime", &RainCloud::cloudTime_)
        .Field("rainTime", &RainCloud::rainTime_)
        .Field("dir", &RainCloud::dir_)
        .Operation("Start", static_cast<void (RainCloud::*)()>(&RainCloud::Start))
        .Operation("Stop", &RainCloud::Stop);
}

void RainCloud::Effect::SetFraction(float fraction) const {
    // Scales the rate the effect was authored with: a fraction of 0.5 on a rate of 40 gives 20. An
    // effect whose child was not found does nothing.
    if (ParticleSystem* particles = system.Get())
        particles->SetEmissionRateMultiplier(fraction * authoredRate);
}

RainCloud::Effect RainCloud::TakeEffect(const char* child) const {
    SceneObject* object = Object().FindChild(child);
    ParticleSystem* particles = object ? object->GetComponent<ParticleSystem>() : nullptr;
    if (!particles) return {};
    // The rate has to be read before it is zeroed below, or later fractions would multiply 0.
    Effect effect{particles, particles->EmissionRateMultiplier()};
    particles->SetEmissionRateMultiplier(0);
    return effect;
}

void RainCloud::SetCloudAlpha(float alpha) const {
    const Renderer* renderer = cloudRenderer_.Get();
    MaterialList* materials = renderer ? MaterialsOf(*renderer) : nullptr;
    MaterialRef material = materials ? materials->Material() : nullptr;
    if (!material) return;
    Color color = material->GetColor(kColor);
    color.a = alpha;
    material->SetColor(kColor, color);
}

void RainCloud::Start() {
    dir_ = 1;
}

void RainCloud::Stop() {
    dir_ = -1;
}

void RainCloud::OnWake() {
    cloud_ = TakeEffect(kCloudName);
    rain_ = TakeEffect(kRainName);
    rainSheet_ = TakeEffect(kRainSheetName);
    SceneObject* shape = Object().FindChild(kCloudShapeName);
    cloudRenderer_ = shape ? shape->GetComponent<Renderer>() : nullptr;
    // Hides the cloud until the first step; the effects taken above are already at rate 0.
    SetCloudAlpha(0);
}

void RainCloud::OnEnable() {
    // Each activation starts a fresh cloud ramp.
    cloudTime_ = 0;
    // Below 0 the rain step returns at once, until a full cloud sets this to 0.
    rainTime_ = -1;
}

void RainCloud::OnStart() {
    Start();
}

void RainCloud::OnStep() {
    const float dt = Time::DeltaTime();
    CloudStep(dt);
    RainStep(dt);
}

void RainCloud::CloudStep(float dt) {
    if (cloudTime_ < 0 || rainTime_ > 0) return;
    const float f = RampFraction(cloudTime_, cloudGenTime);
    cloud_.SetFraction(Lerp(cloudEmissionMin, cloudEmissionMax, f));
    // The square makes the shape appear later than its particles: 2 seconds into a cloudGenTime of
    // 4, emission is halfway between its ends but alpha only 0.25.
    SetCloudAlpha(f * f);
    cloudTime_ += dt * dir_;
    if (cloudTime_ > cloudGenTime) {
        cloudTime_ = cloudGenTime;
        // Opens the rain phase. RainStep runs after CloudStep, so the rain ramp begins within this
        // same step.
        rainTime_ = 0;
        // The ramp above used the time before this step, so the end values are set outright to
        // land on them exactly.
        cloud_.SetFraction(cloudEmissionMax);
        SetCloudAlpha(1);
        if (AmbientSound* sound = ambientRain.Get()) sound->Post();
    } else if (cloudTime_ < 0) {
        cloudTime_ = 0;
        cloud_.SetFraction(cloudEmissionMin);
        SetCloudAlpha(0);
    }
}

void RainCloud::RainStep(float dt) {
    // Rain needs a full cloud, so this also stops the rain step once a fading cloud drops below
    // cloudGenTime.
    if (rainTime_ < 0 || cloudTime_ < cloudGenTime) return;
    SetRainFraction(Lerp(rainEmissionMin, rainEmissionMax, RampFraction(rainTime_, rainGenTime)));
    rainTime_ += dt * dir_;
    if (rainTime_ > rainGenTime) {
        RainFull();
    } else if (rainTime_ < 0) {
        // At 0 the rain no longer holds CloudStep, which takes the cloud down from the next step
        // while dir_ stays -1.
        rainTime_ = 0;
        SetRainFraction(rainEmissionMin);
        if (AmbientSound* sound = ambientRain.Get()) sound->Stop(0);
    }
}

void RainCloud::SetRainFraction(float fraction) const {
    rain_.SetFraction(fraction);
    rainSheet_.SetFraction(fraction);
}

void RainCloud::RainFull() {
    rainTime_ = rainGenTime;
    SetRainFraction(rainEmissionMax);
    // Without a game manager the triggers are skipped, but the component is still switched off. If
    // it is enabled again, OnEnable resets both clocks, and the triggers start again when the rain
    // next becomes full.
    if (GameManager* game = GameManager::Instance()) {
        for (const Ref<SceneObject>& element : triggersWhenGen) game->StartTrigger(element);
    }
    // The full rain stays; later build-up or fade-back calls have no effect.
    SetEnabled(false);
}

}  // namespace sl
