/*
 * Activation and deactivation are the two ends of one effect, driven by the volume, by a timed
 * routine or by direct calls. Holding the slow-motion share marks the effect as running, which
 * keeps a repeated start from overwriting what has to be restored. Deactivation gives back
 * pausing, time scale, player and music in that order and then fires the triggers. Destruction
 * takes a shorter path that returns only the time scale and pausing.
 */
#include "level/bullet_time.h"

#include <string_view>

#include "core/game_manager.h"
#include "core/sound/sound_manager.h"
#include "level/player_lock.h"
#include "level/slow_motion.h"
#include "level/walker_contact.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {

constexpr std::string_view kPlayerTag = "Player";

void AllowPause(bool allowed) {
    if (GameManager* game = GameManager::Instance()) game->SetCanPause(allowed);
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// SlowMotionShare, and the unique_ptr needs the full type to delete it.
BulletTime::BulletTime() = default;
BulletTime::~BulletTime() = default;

void BulletTime::Describe(TypeInfo<BulletTime>& type) {
    type.Field("TimeSpeed", &BulletTime::TimeSpeed)
        .Field("DontRestoreWhenExit", &BulletTime::DontRestoreWhenExit)
        .Field("ActivateOnEnable", &BulletTime::ActivateOnEnable)
        .Field("Duration", &BulletTime::Duration)
        .Field("LockPlayer", &BulletTime::LockPlayer)
        .Field("UnLockPlayerWhenDone", &BulletTime::UnLockPlayerWhenDone)
        .Field("triggersWhenDone", &BulletTime::triggersWhenDone)
        .Field("OnlyActivateGO", &BulletTime::OnlyActivateGO)
        .Field("MusicGo", &BulletTime::MusicGo)
        .Field("RestoreMusic", &BulletTime::RestoreMusic)
        .Operation("ActivateBT", &BulletTime::ActivateBT)
        .Operation("DeactivateBT", &BulletTime::DeactivateBT)
        .Operation("DoLock", &BulletTime::DoLock);
}

void BulletTime::OnEnable() {
    if (!ActivateOnEnable) return;
    ActivateBT();
    // The countdown is started on the game manager, so it does not depend on this object's own
    // routines.
    if (GameManager* game = GameManager::Instance()) game->Start(EndLater(Ref<BulletTime>(this), Duration));
}

Routine BulletTime::EndLater(Ref<BulletTime> self, float duration) {
    // Runs on the game manager; a bullet time gone with its level has ended itself.
    const double until = Time::Seconds() + duration;
    // The reference to self points at the routine's own parameter, which lives as long as the
    // routine. The wait also ends early once the component is gone, and the check below then skips
    // the call.
    co_await Until([&self, until] { return !self || Time::Seconds() >= until; });
    if (BulletTime* bulletTime = self.Get()) bulletTime->DeactivateBT();
}

void BulletTime::OnTriggerEnter(Collider& other) {
    // In timed mode the volume is ignored at both entry and exit, so a walker passing through
    // cannot end the effect early.
    if (ActivateOnEnable || !WalkerCharacter(other)) return;
    ActivateBT();
}

void BulletTime::OnTriggerExit(Collider& other) {
    if (ActivateOnEnable || DontRestoreWhenExit || !WalkerCharacter(other)) return;
    DeactivateBT();
}

void BulletTime::ActivateBT() {
    // Read before the share is created; afterwards a first start could no longer be told from a
    // repeated one.
    const bool starting = !share_;
    // Pausing is blocked only where an end is expected, from the timer or from leaving the volume.
    // A zone that stays slow after the exit leaves pausing allowed, or it could remain blocked for
    // the rest of the level.
    if (ActivateOnEnable || !DontRestoreWhenExit) {
        AllowPause(false);
        blockedPause_ = true;
    }
    // A second start while slowed keeps the scale and the music from before the first.
    if (starting) share_ = std::make_unique<SlowMotionShare>();
    // The scale is set after the share exists, since the share stands for the scale from before. A
    // repeated start sets TimeSpeed again without a second share.
    if (GameManager* game = GameManager::Instance()) game->SetTimeScale(TimeSpeed);
    if (LockPlayer) DoLock(true);
    if (!MusicGo) return;
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    // On a repeated start the current music is already MusicGo; saving it then would lose the
    // track to return to.
    if (RestoreMusic && starting) musicGoSaved_ = sound->BgObject();
    sound->SetBgMusic(MusicGo.Get());
}

void BulletTime::DeactivateBT() {
    // Taken before the reset below, because the music may be put back only if this component had
    // really started.
    const bool wasSlowed = static_cast<bool>(share_);
    AllowPause(true);
    blockedPause_ = false;
    share_.reset();
    if (LockPlayer) {
        if (UnLockPlayerWhenDone) {
            DoLock(false);
        } else if (SceneObject* player = FindPlayer()) {
            if (auto* controller = player->GetComponent<QuilloController>()) {
                controller->SetEnabled(true);
                controller->RotateWithCamera = true;
            }
        }
    }
    if (MusicGo && RestoreMusic && wasSlowed) {
        if (SoundManager* sound = SoundManager::Instance()) sound->SetBgMusic(musicGoSaved_.Get());
    }
    GameManager* game = GameManager::Instance();
    for (const Ref<SceneObject>& element : triggersWhenDone) {
        // Plain activation needs no game manager, while starting a trigger does. Both come after
        // the time scale is given back.
        if (OnlyActivateGO) {
            if (SceneObject* object = element.Get()) object->SetActive(true);
        } else if (game) {
            game->StartTrigger(element);
        }
    }
}

void BulletTime::DoLock(bool lock) {
    if (!Enabled()) return;
    SceneObject* player = FindPlayer();
    if (!player) return;
    auto* controller = player->GetComponent<QuilloController>();
    if (lock) {
        LockPlayerControl();
    } else {
        UnlockPlayerControl();
    }
    // A player object without a controller still gets the control lock; only the heading part is
    // skipped.
    if (!controller) return;
    // Held, the character keeps its heading while time is slow.
    controller->SetEnabled(!lock);
    controller->RotateWithCamera = !lock;
}

SceneObject* BulletTime::FindPlayer() {
    if (!player_ && Engine::Exists()) player_ = Engine::Current().FindWithTag(kPlayerTag);
    return player_.Get();
}

void BulletTime::OnDestroy() {
    Abandon();
}

// An empty share means that the effect never began or has already ended, so pausing blocked by
// something else is left alone. No triggers fire, and neither music nor player is touched.
void BulletTime::Abandon() {
    if (!share_) return;
    share_.reset();
    if (blockedPause_) AllowPause(true);
    blockedPause_ = false;
}

}  // namespace sl
