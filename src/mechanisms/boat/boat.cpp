/*
 * Floats a boat on a water surface and brakes it according to how its view depth compares with the
 * player's. `Init` records the body's and the water's original settings, which enabling puts back.
 * The flow operations steer the current and free the axes named by `MoveDir`, but only while
 * `lock_` is clear. Each step the depth rule recomputes that lock together with drag, mass and
 * water force, and it pauses while the camera orbits.
 */
#include "mechanisms/boat/boat.h"

#include <algorithm>
#include <string_view>

#include "perspective/camera/touch_orbit.h"
#include "perspective/projection_view.h"
#include "platform/audio/sound_emitter.h"
#include "platform/math/scalar.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kColliderForPlayerChild = "ColliderForPlayer";

/// `MoveDir` frees an axis only at exactly one in size.
constexpr bool FreesAxis(float component) {
    // A `MoveDir` of (1, 0, 0) frees x, while a diagonal such as (0.7, 0, 0.7) frees nothing.
    return component == 1.0f || component == -1.0f;
}

RigidbodyConstraints Without(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return RigidbodyConstraints(unsigned(set) & ~unsigned(flag));
}
}  // namespace

void Boat::Describe(TypeInfo<Boat>& type) {
    type.Field("DragMinMax", &Boat::DragMinMax)
        .Field("AngularDragMinMax", &Boat::AngularDragMinMax)
        .Field("WaterForceScaleMinMax", &Boat::WaterForceScaleMinMax)
        .Field("MoveDir", &Boat::MoveDir)
        .Field("PlayerDepthThrehold", &Boat::PlayerDepthThrehold)
        .Field("CanSink", &Boat::CanSink)
        .Field("SinkMass", &Boat::SinkMass)
        .Field("Water", &Boat::Water)
        .Field("SplashAmbient", &Boat::SplashAmbient)
        .Field("SplashFx", &Boat::SplashFx)
        .Field("ColliderForPlayer", &Boat::ColliderForPlayer)
        .Operation("Respawn", &Boat::Respawn)
        .Operation("Forward", &Boat::Forward)
        .Operation("Backward", &Boat::Backward)
        .Operation("ChangeWaterFlowDir", &Boat::ChangeWaterFlowDir)
        .Operation("Lock", &Boat::Lock)
        .Operation("OnWaterSplash", &Boat::OnWaterSplash);
}

Collider* Boat::Coll() const {
    return coll_.Get();
}

void Boat::OnWake() {
    Init();
}

// Called from both wake and enable, and the guard lets only the first call through. A second pass
// would record settings the depth rule has since changed as if they were the originals.
void Boat::Init() {
    if (inited_) return;
    inited_ = true;
    rb_ = GetComponent<Rigidbody>();
    if (Rigidbody* rb = rb_.Get()) {
        rb->SetIsKinematic(true);
        drag_ = rb->Drag();
        angularDrag_ = rb->AngularDrag();
        rbConstraints_ = rb->Constraints();
        mass_ = rb->Mass();
    }
    lock_ = true;
    positionOrg_ = GetTransform().Position();
    rotationOrg_ = GetTransform().Rotation();
    if (WaterSurface* water = Water.Get()) waterForceScaleOrg_ = water->ForceScale();
    coll_ = GetComponent<Collider>();
    if (!SplashAmbient) SplashAmbient = GetComponent<SoundEmitter>();
    if (!ColliderForPlayer) ColliderForPlayer = Object().FindChild(kColliderForPlayerChild);
    Collider* own = coll_.Get();
    Collider* forPlayer = ColliderForPlayer ? ColliderForPlayer->GetComponent<Collider>() : nullptr;
    if (own && forPlayer) Physics::IgnoreCollision(*own, *forPlayer);
}

void Boat::OnEnable() {
    Init();
    if (Rigidbody* rb = rb_.Get()) {
        rb->SetVelocity(Vec3(0));
        rb->SetDrag(drag_);
        rb->SetAngularDrag(angularDrag_);
        rb->SetConstraints(rbConstraints_);
        rb->SetMass(mass_);
        rb->SetIsKinematic(false);
        rb->WakeUp();
    }
    if (Collider* own = coll_.Get()) own->SetEnabled(true);
    if (WaterSurface* water = Water.Get()) {
        water->SetForceScale(waterForceScaleOrg_);
        water->SetEnabled(true);
    }
    // Cleared before the call, because `Unlock` returns at once while the lock is set.
    lock_ = false;
    Unlock();
    if (Camera* main = Camera::Main()) {
        if (!orbit_) orbit_ = main->GetComponent<TouchOrbit>();
        if (TouchOrbit* orbit = orbit_.Get()) {
            orbit->OnRotationStarted.Add(this, &Boat::OnRotationStarted);
            orbit->OnDirChanged.Add(this, &Boat::OnDirChanged);
        }
    }
    // A boat disabled during an orbit has dropped its handlers and misses `OnDirChanged`; without
    // this reset the depth rule would stay paused after enabling.
    updateEnable_ = true;
}

void Boat::OnDisable() {
    if (WaterSurface* water = Water.Get()) {
        if (Collider* own = coll_.Get()) water->RemoveFloatingBody(*own);
        water->SetEnabled(false);
        water->SetFlowEnabled(false);
    }
    if (Collider* own = coll_.Get()) own->SetEnabled(false);
    if (Rigidbody* rb = rb_.Get()) {
        rb->SetVelocity(Vec3(0));
        rb->Sleep();
        rb->SetIsKinematic(true);
    }
    lock_ = true;
    if (TouchOrbit* orbit = orbit_.Get()) {
        // Paired with the additions in `OnEnable`, so that switching the boat off and on does not
        // leave handlers registered twice.
        orbit->OnRotationStarted.RemoveAll(*this);
        orbit->OnDirChanged.RemoveAll(*this);
    }
}

// Only removes freeze flags from the current set, so frozen rotations and the other axes stay as
// they are. `Lock` goes back by writing the whole recorded set.
void Boat::Unlock() {
    if (lock_) return;
    if (Rigidbody* rb = rb_.Get()) {
        RigidbodyConstraints c = rb->Constraints();
        if (FreesAxis(MoveDir.x)) c = Without(c, RigidbodyConstraints::FreezePositionX);
        if (FreesAxis(MoveDir.y)) c = Without(c, RigidbodyConstraints::FreezePositionY);
        if (FreesAxis(MoveDir.z)) c = Without(c, RigidbodyConstraints::FreezePositionZ);
        rb->SetConstraints(c);
    }
    if (WaterSurface* water = Water.Get()) water->SetFlowEnabled(true);
}

// Leaves `lock_` clear, so a later flow change can free the boat again. While `lock_` is set this
// does nothing, just like `Unlock`.
void Boat::Lock() {
    if (lock_) return;
    if (Rigidbody* rb = rb_.Get()) rb->SetConstraints(rbConstraints_);
    if (WaterSurface* water = Water.Get()) water->SetFlowEnabled(false);
}

// The first call on a moving current records its direction as forward and frees the boat. Later
// calls act only when the water runs another way, turning it back to the recorded one.
void Boat::Forward() {
    WaterSurface* water = Water.Get();
    if (!water) return;
    // A still current records nothing, so a later call can still take the way it then runs.
    if (flowDirection_ == WaterFlowDirection::None) {
        flowDirection_ = water->FlowDirection();
        Unlock();
    }
    if (water->FlowDirection() != flowDirection_) {
        water->SetFlowDirection(flowDirection_);
        Unlock();
    }
}

// Works only from the forward direction. Once the current is reversed, a second call finds a
// different direction and returns, so repeated calls do not flip it back.
void Boat::Backward() {
    WaterSurface* water = Water.Get();
    if (!water) return;
    // Before a forward is recorded, only a current that runs nowhere counts as running forward.
    if (water->FlowDirection() != flowDirection_) return;
    water->SetFlowDirection(OppositeAlongSurface(flowDirection_));
    Unlock();
}

// Unlike `Backward`, this flips the current on each call and leaves the recorded forward direction
// alone, so `Forward` can still return to it.
void Boat::ChangeWaterFlowDir() {
    WaterSurface* water = Water.Get();
    if (!water) return;
    water->SetFlowDirection(OppositeAlongSurface(water->FlowDirection()));
    Unlock();
}

void Boat::OnRotationStarted() {
    updateEnable_ = false;
    if (WaterSurface* water = Water.Get()) {
        // Saved before the flow is switched off, so that `OnDirChanged` restores the earlier state
        // and a boat stopped by `Lock` does not start drifting after an orbit.
        waterFlowSaved_ = water->FlowEnabled();
        water->SetFlowEnabled(false);
    }
}

void Boat::OnDirChanged() {
    updateEnable_ = true;
    if (WaterSurface* water = Water.Get()) water->SetFlowEnabled(waterFlowSaved_);
}

void Boat::OnStep() {
    const TouchOrbit* orbit = orbit_.Get();
    if ((orbit && orbit->InRotation()) || !updateEnable_) return;
    DepthRule();
}

// Compares the boat's depth `db` with the player's `dp`, both measured from the goal camera pose.
// With margins 1 and 3 and the player at 10, a boat at 7 or less is locked under full brake, and
// one at 9 or more floats freely. At 8, t is (10 - 1 - 8) / 2 = 0.5, halfway between the two.
void Boat::DepthRule() {
    if (!player_) player_ = Engine::Current().FindWithTag(kPlayerTag);
    const SceneObject* goal = ProjectionView::GoalPose();
    // Without a camera, player or goal pose the last lock and brake values stay in force.
    if (!Camera::Main() || !player_ || !goal) return;
    const Vec3 g = goal->GetTransform().Position();
    const Vec3 f = goal->GetTransform().Forward();
    const float dp = ViewDepth(player_->GetTransform().Position(), g, f);
    const float db = ViewDepth(GetTransform().Position(), g, f);
    const float nearMargin = PlayerDepthThrehold.x;
    const float farMargin = PlayerDepthThrehold.y;
    // Cleared on each pass and set again only in the first branch, so the lock follows the current
    // depth. It does not touch the constraints; it only keeps `Lock` and `Unlock` from changing
    // them.
    lock_ = false;
    if (db <= dp - farMargin) {
        lock_ = true;
        SetBrake(DragMinMax.y, AngularDragMinMax.y, SinkMass, WaterForceScaleMinMax.x);
    } else if (db >= dp - nearMargin) {
        // When the far margin does not exceed the near one, the two branches so far cover every
        // depth, so the blend below never divides by zero.
        SetBrake(DragMinMax.x, AngularDragMinMax.x, mass_, WaterForceScaleMinMax.y);
    } else if (farMargin > nearMargin) {
        const float t = std::clamp((dp - nearMargin - db) / (farMargin - nearMargin), 0.0f, 1.0f);
        // Drag rises with t while the water force falls, hence the swapped order of its ends. The
        // mass does not blend: it stays normal until the boat is fully behind the far margin.
        SetBrake(Lerp(DragMinMax.x, DragMinMax.y, t), Lerp(AngularDragMinMax.x, AngularDragMinMax.y, t),
                 mass_, Lerp(WaterForceScaleMinMax.y, WaterForceScaleMinMax.x, t));
    }
}

void Boat::SetBrake(float drag, float angularDrag, float mass, float forceScale) {
    if (Rigidbody* rb = rb_.Get()) {
        rb->SetDrag(drag);
        rb->SetAngularDrag(angularDrag);
        // A boat that cannot sink keeps its mass and is only slowed.
        if (CanSink) rb->SetMass(mass);
    }
    if (WaterSurface* water = Water.Get()) water->SetForceScale(forceScale);
}

// Leaves the boat at its starting pose, kinematic and disabled; it floats again only once the
// component is enabled, which restores drag and water force as well.
void Boat::Respawn() {
    Object().SetActive(true);
    GetTransform().SetPositionAndRotation(positionOrg_, rotationOrg_);
    if (Rigidbody* rb = rb_.Get()) {
        rb->SetConstraints(rbConstraints_);
        rb->SetIsKinematic(true);
        rb->SetMass(mass_);
    }
    lock_ = true;
    SetEnabled(false);
}

void Boat::OnWaterSplash() {
    if (SoundEmitter* emitter = SplashAmbient.Get()) emitter->Post();
    ParticleSystem* fx = SplashFx.Get();
    if (!fx) return;
    // Activated before the systems are restarted, since the effect may be lying inactive.
    fx->Object().SetActive(true);
    const auto systems = fx->Object().GetComponentsInChildren<ParticleSystem>(true);
    // Stopped without clearing, so the last splash's drops play out under the new one.
    for (ParticleSystem* system : systems) system->Stop();
    for (ParticleSystem* system : systems) system->Play();
}

}  // namespace sl
