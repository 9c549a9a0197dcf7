/*
 * Tracks by trigger contacts whether a walker is still inside the box. Enter and stay pass through
 * Accept, hold the collider and set the controller's flag; the exit of the held collider clears it
 * through Release. OnStep covers an exit that never arrives, by watching whether the stay count
 * still grows.
 */
#include "mechanisms/mirror/mirror_zone.h"

#include "level/walker_contact.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "player/quillo_controller.h"

namespace sl {

void MirrorZone::Describe(TypeInfo<MirrorZone>& type) {
    type.Field("stayFrameCounter", &MirrorZone::stayFrameCounter)
        .Operation("ResetStayCounter", &MirrorZone::ResetStayCounter);
}

void MirrorZone::ResetStayCounter() {
    triggerStayCounter_ = 0;
    triggerStayCounterReference_ = -1;
    triggerStayFrameCounter_ = 0;
}

Collider* MirrorZone::Held() const {
    return collider_.Get();
}

void MirrorZone::OnStart() {
    triggerStayCounter_ = 0;
    triggerStayCounterReference_ = -1;
}

QuilloController* MirrorZone::Accept(const Collider& other) const {
    if (!OnWalkerProxyLayer(other)) return nullptr;
    const SceneObject* walker = other.Object().Parent();
    if (!walker) return nullptr;
    // The player's box is named "Player"; every other walker's box bears its object's name.
    const bool isPlayer = walker->CompareTag("Player");
    if (isPlayer ? Object().Name() != "Player" : walker->Name() != Object().Name()) return nullptr;
    QuilloController* controller = WalkerController(other);
    // Other walkers must be visible to be accepted; the player is accepted either way.
    if (!controller || (!isPlayer && !controller->Visible())) return nullptr;
    return controller;
}

void MirrorZone::OnTriggerEnter(Collider& other) {
    QuilloController* controller = Accept(other);
    if (!controller) return;
    collider_ = &other;
    ResetStayCounter();
    controller->SetCollideWithMirrorWorld(true);
}

void MirrorZone::OnTriggerStay(Collider& other) {
    QuilloController* controller = Accept(other);
    if (!controller) return;
    collider_ = &other;
    ++triggerStayCounter_;
    controller->SetCollideWithMirrorWorld(true);
}

void MirrorZone::OnTriggerExit(Collider& other) {
    // Another collider leaving the box must not release the walker held here.
    if (collider_.Get() == &other) Release(other);
}

void MirrorZone::Release(Collider& other) {
    ResetStayCounter();
    if (QuilloController* controller = WalkerController(other)) controller->SetCollideWithMirrorWorld(false);
}

void MirrorZone::OnFixedStep() {
    fixedStepRan_ = true;
}

void MirrorZone::OnStep() {
    const bool stepped = fixedStepRan_;
    fixedStepRan_ = false;
    if (!stepped) return;
    if (triggerStayCounter_ != triggerStayCounterReference_) {
        // A count of 0, just after an enter or a release, leaves the timer idle, so a released
        // walker is not released again and again.
        if (triggerStayCounter_ != 0) {
            triggerStayCounterReference_ = triggerStayCounter_;
            triggerStayFrameCounter_ = 0;
        }
        return;
    }
    // With a limit of 2, the first two quiet frames raise the counter to 1 and 2, and the third
    // releases the walker.
    if (triggerStayFrameCounter_ < stayFrameCounter) {
        ++triggerStayFrameCounter_;
    } else if (Collider* held = collider_.Get()) {
        Release(*held);
    }
}

}  // namespace sl
