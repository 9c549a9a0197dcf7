/*
 * Grows, holds and hides a beam by scaling its start object along one axis, and shortens it where
 * a ray meets its projected end. Set-up measures the full scale and length once, before the first
 * reset shrinks the beam. Spawning starts a clock; each step turns the clock into a length and
 * then lets the ray cut that length. While enabled with ray checks on, the beam's end is
 * registered with the perspective projection, which supplies the boxes the ray looks for.
 */
#include "mechanisms/light/laser.h"

#include <algorithm>
#include <cmath>

#include "core/level_manager.h"
#include "core/qv_debug.h"
#include "mechanisms/light/light_link_port.h"
#include "perspective/pseudo_perspective.h"
#include "platform/physics/collider.h"
#include "platform/scene/clock.h"
#include "platform/scene/curve_codec.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {
constexpr std::string_view kStartPath = "Spawner/Start";
constexpr std::string_view kBeamName = "Beam";
constexpr std::string_view kEndName = "End";
constexpr std::string_view kCutLayer = "PlatformsProjectileProxy";
}  // namespace

void Laser::Describe(TypeInfo<Laser>& type) {
    type.Property("Index", &Laser::Index, &Laser::SetIndex)
        .Field("laserType", &Laser::laserType)
        .Field("alignType", &Laser::alignType)
        .Field("initialSpawn", &Laser::initialSpawn)
        .Field("EnableWhenAwake", &Laser::EnableWhenAwake)
        .Field("loop", &Laser::loop)
        .Field("initialDelay", &Laser::initialDelay)
        .Field("appearInterval", &Laser::appearInterval)
        .Field("duration", &Laser::duration)
        .Field("extrudeScaleCurve", &Laser::extrudeScaleCurve)
        .Field("minScale", &Laser::minScale)
        .Field("checkRayCast", &Laser::checkRayCast)
        .Field("raycastTargets", &Laser::raycastTargets)
        .Field("portLighten", &Laser::portLighten)
        .Operation("Spawn", &Laser::Spawn)
        .Operation("Stop", &Laser::Stop)
        .Operation("ResetScale", &Laser::ResetScale);
}

// Set-up.

void Laser::initialize() {
    // Later calls return here, so orgScale_ and lengthBeam_ keep their first measurement.
    // Measuring again after ResetScale would take the shrunken beam for the full one.
    if (laserStart_) return;
    SceneObject* start = Object().FindChild(kStartPath);
    if (!start) return;
    laserStart_ = start;
    SceneObject* beam = start->FindChild(kBeamName);
    laserBeam_ = beam;
    SceneObject* end = beam ? beam->FindChild(kEndName) : nullptr;
    laserBeamEnd_ = end;
    // The projection names the end's proxy boxes after it, and the cut looks for that name.
    if (end) end->SetName(Object().Name());
    if (!portsCollected_) {
        portsCollected_ = true;
        for (LightLinkPort* port : start->GetComponentsInChildren<LightLinkPort>(true))
            ports_.emplace_back(port);
    }
    const Transform& startTm = start->GetTransform();
    const Renderer* renderer = beam ? beam->GetComponent<Renderer>() : nullptr;
    const Vec3 size = renderer ? renderer->Bounds().Size() : Vec3(0.0f);
    if (alignType == EAT_VERTICAL) {
        orgScale_ = startTm.LocalScale().y;
        lengthBeam_ = size.y;
        // A vertical beam points towards the side of the start on which the beam object lies; with
        // no beam or equal heights it points up.
        const bool below = beam && beam->GetTransform().Position().y < startTm.Position().y;
        laserDir_ = below ? -axis::kUp : axis::kUp;
    } else {
        orgScale_ = startTm.LocalScale().z;
        const Vec3 forward = beam ? beam->GetTransform().Forward() : axis::kForward;
        // The renderer's bounds follow the world axes, so the length is read from the axis the
        // beam runs along: forward (0, 0, 1) gives a dot of 1 and takes size.z, while (1, 0, 0)
        // gives 0 and takes size.x.
        lengthBeam_ = std::abs(glm::dot(forward, axis::kForward)) > kForwardAlignment ? size.z : size.x;
        laserDir_ = forward;
    }
}

float Laser::LengthScale() const {
    const SceneObject* start = laserStart_.Get();
    if (!start) return 0.0f;
    const Vec3 scale = start->GetTransform().LocalScale();
    return alignType == EAT_VERTICAL ? scale.y : scale.z;
}

// Changes only the axis the beam extends along, y for a vertical beam and z otherwise; its
// thickness stays as it was.
void Laser::SetLength(float scale) {
    SceneObject* start = laserStart_.Get();
    if (!start) return;
    Vec3 local = start->GetTransform().LocalScale();
    (alignType == EAT_VERTICAL ? local.y : local.z) = scale;
    start->GetTransform().SetLocalScale(local);
}

void Laser::ResetScale() {
    // Needed before SetLength, both to find the start object and to measure it at full scale.
    initialize();
    SetLength(minScale);
    if (SceneObject* start = laserStart_.Get()) start->SetActive(false);
}

// Life cycle.

void Laser::OnWake() {
    ResetScale();
    SetEnabled(EnableWhenAwake);
}

void Laser::RegisterEnd() {
    if (!laserStart_ || !laserBeam_ || !checkRayCast || !laserBeamEnd_) return;
    // The buffer is sized once and reused by each cast. While it is empty RayCast returns early,
    // so nothing is cut before the end has been registered.
    if (hitResults_.empty()) hitResults_.resize(kMaxHits);
    PseudoPerspective::AddProjectile(laserBeamEnd_.Get(), raycastTargets);
}

void Laser::OnStart() {
    RegisterEnd();
}

void Laser::OnEnable() {
    if (!laserStart_ || !laserBeam_) return;
    RegisterEnd();
    LevelManager* level = LevelManager::Instance();
    // The end is already registered by now; only the automatic appearance is skipped for a laser
    // the level reports as deactivated.
    if (level && level->IsLaserDeactivate(index_)) return;
    if (initialSpawn) Start(Appear(), "Appear");
}

void Laser::OnDisable() {
    if (!laserStart_ || !laserBeam_ || !checkRayCast || !laserBeamEnd_) return;
    PseudoPerspective::RemoveProjectile(laserBeamEnd_.Get(), raycastTargets);
}

void Laser::OnBecameVisible() {
    SetEnabled(true);
}

void Laser::OnBecameInvisible() {
    SetEnabled(false);
}

Routine Laser::Appear() {
    if (initialDelay != 0.0f) co_await Seconds(initialDelay);
    spawn();
}

void Laser::spawn() {
    // Resetting before the activation makes the beam appear at minScale instead of the length left
    // by the last run.
    ResetScale();
    if (SceneObject* start = laserStart_.Get()) start->SetActive(true);
    // Zero starts a run; StepRun uses a negative value for a finished one.
    time_ = 0.0f;
    if (!portLighten) return;
    // Flags only: a port woken by the activation lights itself through `initialLighten`.
    for (const Ref<LightLinkPort>& ref : ports_) {
        LightLinkPort* port = ref.Get();
        if (!port) continue;
        port->initialLighten = true;
        port->bLighten = true;
        port->SetStatus(EPS_UNLINK);
    }
}

void Laser::Spawn() {
    spawn();
    SetEnabled(true);
    if (LevelManager* level = LevelManager::Instance()) level->SpawnLaser(index_);
}

void Laser::Stop() {
    ResetScale();
    SetEnabled(false);
    // Reported under the same index that OnEnable asks the level about.
    if (LevelManager* level = LevelManager::Instance()) level->StopLaser(index_);
}

// The beam's frame.

void Laser::OnStep() {
    if (!laserStart_ || !laserBeam_) return;
    if (laserType == ELT_NONE) {
        // The cut in RayCast shortens this same scale, so full length is set again each frame; a
        // beam whose obstacle has gone reaches its full length again.
        SetLength(orgScale_);
    } else if (time_ >= 0.0f && !StepRun()) {
        return;
    }
    RayCast();
}

// Sets the length for the present time and then advances the clock; false ends the run and skips
// that frame's ray check. With duration 2 and appearInterval 1, a looping beam runs up to 2, stays
// at minScale until 3 and starts again from 0. Without loop it holds full length after 2, and from
// 3 on time_ is -1.
bool Laser::StepRun() {
    const float full = orgScale_;
    if (time_ <= duration) {
        if (laserType == ELT_EXTRUDE) {
            // A zero duration shows the curve's end at once.
            const float t = duration > 0.0f ? time_ / duration : 1.0f;
            // The curve gives a share of the full scale, with minScale as its floor: for full 4
            // and minScale 0.1, a curve value of 0.5 gives 2 and a value of 0 gives 0.4.
            SetLength(std::max(minScale, extrudeScaleCurve.Evaluate(t)) * full);
        } else {
            SetLength(full);
        }
    } else if (time_ < duration + appearInterval) {
        SetLength(loop ? minScale : full);
    } else {
        SetLength(full);
        time_ = loop ? 0.0f : -1.0f;
        return false;
    }
    time_ += Time::DeltaTime();
    return true;
}

void Laser::RayCast() {
    // Both lengthBeam_ and orgScale_ are divisors below. A beam without a renderer has length 0
    // and is never cut.
    if (!checkRayCast || hitResults_.empty() || lengthBeam_ <= 0.0f || orgScale_ == 0.0f) return;
    const SceneObject* start = laserStart_.Get();
    // The beam's measured length belongs to the full-length scale.
    const float length = LengthScale() / orgScale_ * lengthBeam_;
    const int layer = Engine::Current().Layers().Index(kCutLayer);
    // An unknown layer has a negative index, which must not reach the shift that builds the mask.
    if (layer < 0 || length <= 0.0f) return;
    const int count =
        QvDebug::Raycast3DAll(start->GetTransform().Position(), laserDir_, length, LayerMask{1u << layer},
                              hitResults_, Color(1.0f, 0.0f, 0.0f, 1.0f), false);
    const RaycastHit* nearest = nullptr;
    for (int i = 0; i < count; ++i) {
        const RaycastHit& hit = hitResults_[std::size_t(i)];
        // Only boxes carrying this laser's name count, so the ends of differently named lasers on
        // the same layer do not cut it.
        if (hit.distance < 0.0f || !hit.collider || hit.collider->Object().Name() != Object().Name())
            continue;
        // The hits are compared one by one, so the result does not rely on the order in which the
        // cast returns them.
        if (!nearest || hit.distance < nearest->distance) nearest = &hit;
    }
    // Turns a distance back into a scale, the reverse of the length computed above. With orgScale_
    // 2 and lengthBeam_ 10, scale 1 is 5 units long; a hit at distance 3 sets the scale to 0.6.
    // Without a hit the length stays.
    if (nearest) SetLength(nearest->distance / lengthBeam_ * orgScale_);
}

}  // namespace sl
