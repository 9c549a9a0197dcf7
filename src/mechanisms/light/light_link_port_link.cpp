// The link a lit source runs: finding its target along the chain, starting, watching, completing
// and stopping it, and the player lock of links that involve the head port.

#include <algorithm>
#include <vector>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "level/player_lock.h"
#include "mechanisms/light/laser.h"
#include "mechanisms/light/light_link.h"
#include "mechanisms/light/light_link_port.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";

// The head port is told apart by its object's name alone, so renaming that object takes its links
// out of the player lock and makes its status go into the level state like any other port's.
bool IsHeadPort(const LightLinkPort& port) {
    return port.Object().Name() == LightLinkPort::kHeadPortName;
}

bool Seen(const std::vector<const LightLinkPort*>& visited, const LightLinkPort* port) {
    return std::find(visited.begin(), visited.end(), port) != visited.end();
}

// Looked up afresh on each use and null when the game, the player or the controller is absent, so
// callers test the result; unlockCo calls it after its wait, when the player may have changed.
QuilloController* PlayerController() {
    GameManager* game = GameManager::Instance();
    CharacterBehavior* player = game ? game->Player() : nullptr;
    return player ? player->GetComponent<QuilloController>() : nullptr;
}
}  // namespace

LightLinkPort* LightLinkPort::OtherEnd() const {
    sl::LightLink* link = link_.Get();
    if (!link) return nullptr;
    // The first live port of the link that is not this one. Null covers both a port without a link
    // and a link whose other end is gone, which the two walks tell apart by testing link_
    // themselves.
    for (const Ref<LightLinkPort>& end : link->Ports()) {
        if (end && end.Get() != this) return end.Get();
    }
    return nullptr;
}

// A partner already in linkPort_ wins, then the one set in LinkPort, and with throughLaser the
// first port of the outgoing laser. The source's own check passes false and so never looks through
// its laser; the walk passes true.
void LightLinkPort::FillTouchingPartner(bool throughLaser) {
    if (linkPort_) return;
    if (LinkPort) {
        linkPort_ = LinkPort;
        return;
    }
    Laser* laser = LaserOut.Get();
    if (throughLaser && laser && !laser->Ports().empty() && laser->Ports().front())
        linkPort_ = laser->Ports().front();
}

// The readiness walk.

LightLinkPort* LightLinkPort::CheckLightReady() {
    if (!Lightable() || !bLighten) return nullptr;
    FillTouchingPartner(false);
    LightLinkPort* partner = linkPort_.Get();
    return partner ? partner->CheckIsReady(false, false) : nullptr;
}

// Finds the source at the far end of the chain, or null. With a beam from A to B and B touching
// source T, the walk starts at A, crosses to B with otherEndIsChecked true, steps to T with it
// false, and returns T. The first port may lack a partner when checkLinkPort is false; later ones
// may not.
LightLinkPort* LightLinkPort::CheckIsReady(bool otherEndIsChecked, bool checkLinkPort) {
    // The walk alternates between crossing a beam and stepping to a touching partner; level
    // data may close a ring without a source, which gives no ready port.
    std::vector<const LightLinkPort*> visited;
    LightLinkPort* port = this;
    while (port) {
        // Tested before the ring check and whether the source is lit or not. A walk that comes
        // round to the starting source returns it, and OnStep turns it down because it is lit.
        if (port->IsLightSource()) return port;
        if (Seen(visited, port)) return nullptr;
        visited.push_back(port);
        port->FillTouchingPartner(true);
        LightLinkPort* partner = port->linkPort_.Get();
        if (checkLinkPort && !partner) return nullptr;
        if (!otherEndIsChecked) {
            if (!port->link_) return nullptr;
            if (LightLinkPort* end = port->OtherEnd()) {
                port = end;
                otherEndIsChecked = true;
            } else {
                // A link with no other end is passed over: the walk goes to the partner with the
                // flag still false, so that port is asked for its own beam next.
                port = partner;
            }
        } else {
            port = partner;
            otherEndIsChecked = false;
        }
        checkLinkPort = true;
    }
    return nullptr;
}

// The source's frame.

void LightLinkPort::OnStep() {
    if (!IsLightSource() || !bLighten) return;
    if ((linkPort_ || LinkPort) && status_ == EPS_UNLINK) {
        LightLinkPort* target = targetPort_.Get();
        // While an earlier target is still set and not yet linked, no new search is made.
        if (!target || target->Linked()) {
            LightLinkPort* ready = CheckLightReady();
            if (ready && ready->Unlink() && !ready->bLighten) {
                AcceptTarget(*ready);
            } else {
                targetPort_ = nullptr;
            }
            return;
        }
    }
    WatchBrokenChain();
}

// The target and its callback must be in place before StartLink, since LockPlayer reads
// targetPort_ and the light sent out may reach the target.
void LightLinkPort::AcceptTarget(LightLinkPort& target) {
    targetPort_ = &target;
    // A target abandoned by a broken chain would otherwise swallow this link's light.
    target.forceDark_ = false;
    target.TargetPortLighten = [source = Ref<LightLinkPort>(this)] {
        if (LightLinkPort* port = source.Get()) port->OnTargetLighten();
    };
    StartLink();
    // Read again because OnTargetLighten clears targetPort_: if the link completed inside
    // StartLink, its finished status must not be put back to linking.
    if (LightLinkPort* still = targetPort_.Get()) still->status_ = EPS_LINKING;
    if (!StopLinkWhenLinking) Darken(true, true);
}

// Repeats the readiness walk in each step while the link is under way; no ready port means the
// chain has come apart. It applies to links that keep their source lit, as a dark source leaves
// OnStep early.
void LightLinkPort::WatchBrokenChain() {
    LightLinkPort* target = targetPort_.Get();
    if (status_ != EPS_LINKING || !target || !target->Linking() || !StopLinkWhenLinking) return;
    if (CheckLightReady()) return;
    // Comes before targetPort_ is cleared, because UnLockPlayer reads the target to decide whether
    // to let the player go.
    StopLink();
    target->status_ = EPS_UNLINK;
    target->Darken(true, false);
    // A beam still on its way there must not light it.
    target->forceDark_ = true;
    targetPort_ = nullptr;
}

void LightLinkPort::StartLink() {
    // Set before the light goes out, so that a completion during Lighten is not overwritten. In
    // that case LockPlayer finds no target and takes no lock.
    status_ = EPS_LINKING;
    if (LightLinkPort* partner = linkPort_.Get()) partner->Lighten(true, true, true, true);
    Fire(triggersWhenStartLink, {}, {});
    LockPlayer();
}

// Completion.

void LightLinkPort::OnTargetLighten() {
    LightLinkPort* target = targetPort_.Get();
    if (!target || !target->IsLightSource() || !target->bLighten) return;
    if (StopLinkWhenLinked) {
        // The stopping walk steps from the last beam to its touching partner, which can be the
        // target itself; CanDarken is off meanwhile so that the new light is kept.
        target->CanDarken = false;
        StopLink();
        target->CanDarken = true;
        Darken(true, true);
    }
    target->ForceLighten(true);
    target->status_ = EPS_LINKED;
    RecordCompletion(*target);
    // A link whose source stopped nothing (kept lit, or dark since it started) still lets go.
    if (holdsLock_) UnLockPlayer();
    status_ = EPS_LINKED;
    target->TargetPortLighten = nullptr;
    targetPort_ = nullptr;
    if (ResetToUnlinkWhenLinkDone) status_ = EPS_UNLINK;
    LevelManager* level = LevelManager::Instance();
    // Comes after the optional reset, so the level is given 0 rather than 2 when
    // ResetToUnlinkWhenLinkDone is set.
    if (level && !IsHeadPort(*this)) level->DarkingLinkPort(index_, status_);
}

void LightLinkPort::RecordCompletion(LightLinkPort& target) {
    ePortStatus saved = EPS_LINKED;
    // Zero counts as a delay and a negative value means the target stays linked. With a delay of 2
    // the target itself stays linked for two seconds, but the level is told EPS_UNLINK at once.
    if (ResetTargetToUnlinkDelay >= 0) {
        if (GameManager* game = GameManager::Instance())
            game->Start(ResetTargetToUnlink(Ref<LightLinkPort>(&target), ResetTargetToUnlinkDelay));
        saved = EPS_UNLINK;
    }
    LevelManager* level = LevelManager::Instance();
    if (!target.LaserOut && level && !IsHeadPort(target)) level->LightingLinkPort(target.index_, saved);
}

Routine LightLinkPort::ResetTargetToUnlink(Ref<LightLinkPort> port, float delay) {
    co_await Seconds(delay);
    LightLinkPort* target = port.Get();
    if (target && target->Enabled()) target->status_ = EPS_UNLINK;
}

// Stopping.

void LightLinkPort::StopLink() {
    // A source already dark returns before UnLockPlayer, which is why OnTargetLighten checks
    // holdsLock_ afterwards.
    if (!IsLightSource() || !bLighten) return;
    if (LightLinkPort* partner = linkPort_.Get()) {
        partner->stopLink(false);
    } else if (LightLinkPort* cached = linkPortCached_.Get()) {
        cached->stopLink(false);
        linkPortCached_ = nullptr;
    } else if (LightLinkPort* fixed = LinkPort.Get()) {
        fixed->stopLink(false);
    }
    status_ = EPS_UNLINK;
    UnLockPlayer();
}

// Takes the same alternating path as CheckIsReady but darkens each port it meets and tells each
// link to unlink. It ends at a port without a link or partner, or when a ring brings a port up
// again. A cached partner is used once and then forgotten.
void LightLinkPort::stopLink(bool otherEndIsChecked) {
    std::vector<const LightLinkPort*> visited;
    LightLinkPort* port = this;
    while (port && !Seen(visited, port)) {
        visited.push_back(port);
        port->Darken(true, true);
        if (!otherEndIsChecked) {
            sl::LightLink* link = port->link_.Get();
            if (!link) return;
            link->UnLinking();
            port = port->OtherEnd();
            otherEndIsChecked = true;
            continue;
        }
        otherEndIsChecked = false;
        if (port->linkPort_) {
            port = port->linkPort_.Get();
        } else if (LightLinkPort* cached = port->linkPortCached_.Get()) {
            port->linkPortCached_ = nullptr;
            port = cached;
        } else {
            port = port->LinkPort.Get();
        }
    }
}

// The player lock of links with the head port.

void LightLinkPort::LockPlayer() {
    LightLinkPort* target = targetPort_.Get();
    if (!target || !(LockPlayerWhenLink || target->LockPlayerWhenLink)) return;
    if (!IsHeadPort(*this) && !IsHeadPort(*target)) return;
    if (!player_) player_ = Engine::Current().FindWithTag(kPlayerTag);
    if (!player_) return;
    QuilloController* controller = PlayerController();
    if (!controller) return;
    controller->SetForce(Vec2(0));
    controller->GravityActive(false);
    controller->IsLocked = true;
    LockPlayerControl();
    // Set last, so it stays false when the target, player or controller was missing and nothing
    // was locked.
    holdsLock_ = true;
}

void LightLinkPort::UnLockPlayer() {
    LightLinkPort* target = targetPort_.Get();
    if (!target || !(LockPlayerWhenLink || target->LockPlayerWhenLink)) return;
    if (!player_) player_ = Engine::Current().FindWithTag(kPlayerTag);
    if (!player_) return;
    holdsLock_ = false;
    if (GameManager* game = GameManager::Instance()) game->Start(unlockCo(player_));
}

// Takes the player as an argument and uses no field of the port, since it runs on the game manager
// and not on the port. The controls come back two frames after the request.
Routine LightLinkPort::unlockCo(Ref<SceneObject> player) {
    co_await NextFrame();
    co_await NextFrame();
    QuilloController* controller = PlayerController();
    if (!player || !controller) co_return;
    UnlockPlayerControl();
    controller->IsLocked = false;
    controller->GravityActive(true);
}

// Respawn.

void LightLinkPort::AbandonTarget() {
    LightLinkPort* target = targetPort_.Get();
    if (!target) return;
    // The callback goes first, so light that still reaches the old target cannot complete this
    // link; the lock is released while targetPort_ is still set.
    target->TargetPortLighten = nullptr;
    target->status_ = EPS_UNLINK;
    if (holdsLock_) UnLockPlayer();
    targetPort_ = nullptr;
}

void LightLinkPort::onPlayerRespawnInThisCheckpoint(CheckPoint*, CharacterBehavior*) {
    // A link under way when the player died would otherwise keep its target for good.
    AbandonTarget();
    status_ = EPS_UNLINK;
    ResetLinkPort();
    Darken(true, false);
    bLighten = false;
    if (initialLighten) Lighten(false, false, false, false);
}

}  // namespace sl
