/*
 * Turns a trigger contact into a delayed kill. OnTriggerEnter sifts the contact through a chain of
 * tests, throws the player up, switches off collisions between the proxy layer and the hazard's
 * layer and hands the rest to KillPlayer, a routine on the game manager that needs nothing from
 * this component afterwards. The flag updateEnable_ gates the contacts; the camera orbit's events
 * and the Respawn pause both write it, and enabling sets it afresh.
 */
#include "level/give_damage_to_player.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "perspective/camera/touch_orbit.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "platform/storage/log.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kProxyLayer = "ChrProxy";

/// Lets the two layers meet again however the kill routine ends, the run's end included.
class LayerPairIgnored {
public:
    LayerPairIgnored(int a, int b) : a_(a), b_(b) {}
    // A copy would end the ignoring at its own destruction, while the routine still counts on it.
    LayerPairIgnored(const LayerPairIgnored&) = delete;
    LayerPairIgnored& operator=(const LayerPairIgnored&) = delete;
    ~LayerPairIgnored() {
        // The engine may already be gone when the routine is destroyed, and then there are no
        // layers to restore.
        if (Engine::Exists()) Physics::IgnoreLayerCollision(a_, b_, false);
    }

private:
    int a_;
    int b_;
};

/// Scaled seconds, or until the level is gone.
auto WaitInLevel(Ref<LevelManager> level, float seconds) {
    const double until = Time::Seconds() + seconds;
    // The wait also ends on the first check after the level is gone, so callers must test the
    // level again before using it.
    return Until([level, until] { return !level || Time::Seconds() >= until; });
}
}  // namespace

void GiveDamageToPlayer::Describe(TypeInfo<GiveDamageToPlayer>& type) {
    type.Field("DamageForce", &GiveDamageToPlayer::DamageForce)
        .Field("IgonoreRight", &GiveDamageToPlayer::IgonoreRight)
        .Field("IgnoreCollisionDuration", &GiveDamageToPlayer::IgnoreCollisionDuration)
        .Operation("Respawn", &GiveDamageToPlayer::Respawn);
}

void GiveDamageToPlayer::OnWake() {
    collder_ = GetComponent<Collider>();
}

void GiveDamageToPlayer::OnEnable() {
    if (!orbit_) {
        Camera* camera = Camera::Main();
        orbit_ = camera ? camera->GetComponent<TouchOrbit>() : nullptr;
    }
    TouchOrbit* orbit = orbit_.Get();
    // A rest cut short by switching off would otherwise leave the hazard harmless for good.
    updateEnable_ = !orbit || !orbit->InRotation();
    if (orbit) {
        // While the camera turns, the proxies sweep through the level.
        orbit->OnRotationStarted.Add(*this, [this] { updateEnable_ = false; });
        orbit->OnDirChanged.Add(*this, [this] { updateEnable_ = true; });
    }
}

void GiveDamageToPlayer::OnDisable() {
    if (TouchOrbit* orbit = orbit_.Get()) {
        orbit->OnRotationStarted.RemoveAll(*this);
        orbit->OnDirChanged.RemoveAll(*this);
    }
}

void GiveDamageToPlayer::Respawn() {
    updateEnable_ = false;
    // A second message restarts the rest, so the pause counts from the latest one.
    StopRoutine("PauseContacts");
    // With no routine to raise the flag again, contacts must count at once.
    if (!Start(PauseContacts(), "PauseContacts")) updateEnable_ = true;
}

Routine GiveDamageToPlayer::PauseContacts() {
    co_await Seconds(kRespawnPause);
    updateEnable_ = true;
}

bool GiveDamageToPlayer::SideOnMiss(const Collider& other) const {
    Camera* camera = Camera::Main();
    if (!camera) return false;
    // The hazard's right axis must lie nearly along the view: at 20 degrees the cosine is 0.94 and
    // the test goes on, at 30 it is 0.87 and the contact counts.
    if (std::abs(glm::dot(GetTransform().Right(), camera->GetTransform().Forward())) <= kSideOn) return false;
    if (IgonoreRight) return true;
    Collider* own = collder_.Get();
    // Side-on and with IgonoreRight off, overlapping bounds still count as a hit; without an own
    // collider it is a miss.
    return !own || !own->Bounds().Intersects(other.Bounds());
}

void GiveDamageToPlayer::OnTriggerEnter(Collider& other) {
    if (!Enabled() || !updateEnable_) return;
    SceneObject& proxy = other.Object();
    const int proxyLayer = Engine::Current().Layers().Index(kProxyLayer);
    SceneObject* parent = proxy.Parent();
    if (proxy.Layer() != proxyLayer || !parent) return;
    if (SideOnMiss(other)) return;
    if (!parent->CompareTag(kPlayerTag)) return;
    QuilloController* controller = parent->GetComponent<QuilloController>();
    // Landing on a stomp target wins over the hazard beside it.
    if (!controller || controller->State().IsHitStompable) return;
    GameManager* game = GameManager::Instance();
    LevelManager* level = LevelManager::Instance();
    if (!game || !level) {
        log::Warn("{}: no {} to kill the player", Object().Path(), game ? "level manager" : "game manager");
        return;
    }
    controller->SetForce(Vec2(0.0f, DamageForce.y));
    const int hazardLayer = Object().Layer();
    // At once, so that the same hit cannot land twice before the kill.
    Physics::IgnoreLayerCollision(proxyLayer, hazardLayer, true);
    // A routine that did not start has no guard to lift the ignoring, so it is lifted here.
    if (!game->Start(KillPlayer(Ref<LevelManager>(level), proxyLayer, hazardLayer, IgnoreCollisionDuration)))
        Physics::IgnoreLayerCollision(proxyLayer, hazardLayer, false);
}

Routine GiveDamageToPlayer::KillPlayer(Ref<LevelManager> level, int proxyLayer, int hazardLayer,
                                       float ignoreDuration) {
    // With the default times the pair meets again 0.5 + 4 = 4.5 seconds after the hit, sooner if
    // the level goes.
    LayerPairIgnored ignored(proxyLayer, hazardLayer);
    co_await WaitInLevel(level, kKillDelay);
    if (!level) co_return;
    level->KillPlayer(false, false);
    co_await WaitInLevel(level, ignoreDuration);
}

}  // namespace sl
