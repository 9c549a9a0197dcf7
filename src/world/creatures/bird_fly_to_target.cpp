/*
 * Sends a bird off when the component is enabled, at once or after a timed wait; both ways end in
 * FlyToTarget. From there the bird either flees toward the target or is placed on it, and that
 * choice also decides what is stored for a bird that keeps its place: a flight stores a position
 * alone, a placement a position and a rotation. A placement can also start the path mover on the
 * bird, whose end comes back through DoneAction.
 */
#include "world/creatures/bird_fly_to_target.h"

#include "core/game_manager.h"
#include "mechanisms/path/path_movement.h"
#include "platform/math/json_text.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "world/av_bird.h"

namespace sl {

namespace {
/// The tagged bird's target is kept unless the level runs without saving.
bool KeepsPlace(const av_Bird& bird) {
    // Without a game manager the tag alone decides, so a tagged bird still keeps its target.
    const GameManager* game = GameManager::Instance();
    return bird.Object().CompareTag(av_Bird::kTag) && (!game || !game->DeletePlayerPrefs);
}
}  // namespace

void BirdFlyToTarget::Describe(TypeInfo<BirdFlyToTarget>& type) {
    type.Field("bird", &BirdFlyToTarget::bird)
        .Field("target", &BirdFlyToTarget::target)
        .Field("delay", &BirdFlyToTarget::delay)
        .Field("immediate", &BirdFlyToTarget::immediate)
        .Field("intoFlyState", &BirdFlyToTarget::intoFlyState)
        .Field("enableBirdPathmovement", &BirdFlyToTarget::enableBirdPathmovement)
        .Field("landWhenAllDone", &BirdFlyToTarget::landWhenAllDone)
        .Field("disableWhenTriggered", &BirdFlyToTarget::disableWhenTriggered)
        .Field("flyDragScale", &BirdFlyToTarget::flyDragScale)
        .Operation("FlyToTarget", &BirdFlyToTarget::FlyToTarget)
        .Operation("DoneAction", &BirdFlyToTarget::DoneAction);
}

void BirdFlyToTarget::OnEnable() {
    av_Bird* sent = bird.Get();
    if (!sent) return;
    sent->flyDragScale = flyDragScale;
    if (delay <= 0.0f) {
        FlyToTarget();
        return;
    }
    // The wait outlives this component being switched off by its own send.
    if (GameManager* game = GameManager::Instance()) {
        game->Start(SendLater(Ref<BirdFlyToTarget>(this), delay));
    } else {
        Start(SendLater(Ref<BirdFlyToTarget>(this), delay));
    }
}

// Static, with a reference in place of `this`: the reference is resolved again after the wait, and
// a sender gone by then sends nothing.
Routine BirdFlyToTarget::SendLater(Ref<BirdFlyToTarget> sender, float seconds) {
    co_await Seconds(seconds);
    if (BirdFlyToTarget* self = sender.Get()) self->FlyToTarget();
}

void BirdFlyToTarget::FlyToTarget() {
    av_Bird* sent = bird.Get();
    if (!sent) return;
    const SceneObject* goal = target.Get();
    if (immediate) {
        if (goal) Immediate(*sent, *goal);
    } else if (goal) {
        const Vec3 position = goal->GetTransform().Position();
        sent->Flee(position);
        if (KeepsPlace(*sent)) {
            Prefs().SetString(av_Bird::kTargetKey, ToJsonText(position));
            // A flight gives no final rotation, and one left by an earlier placement would
            // otherwise be paired with this new position.
            Prefs().DeleteKey(av_Bird::kRotationKey);
        }
    } else {
        // Nowhere to go but away; a zero target kept would stand the bird at the origin next time.
        sent->Flee(Vec3(0.0f));
    }
    // Reached with or without a target, but not without a bird: that case has already returned and
    // leaves the component enabled.
    if (disableWhenTriggered) SetEnabled(false);
}

void BirdFlyToTarget::Immediate(av_Bird& sent, const SceneObject& goal) {
    const Transform& place = goal.GetTransform();
    sent.GotoTargetImmediately(place.Position(), place.Rotation(), intoFlyState);
    if (KeepsPlace(sent)) {
        Prefs().SetString(av_Bird::kTargetKey, ToJsonText(place.Position()));
        Prefs().SetString(av_Bird::kRotationKey, ToJsonText(place.Rotation()));
    }
    if (!enableBirdPathmovement) return;
    if (PathMovement* mover = sent.GetComponent<PathMovement>()) {
        // Set before the mover is enabled, so that its end finds the callback in place.
        mover->DoneAction = [self = Ref<BirdFlyToTarget>(this)] {
            if (BirdFlyToTarget* sender = self.Get()) sender->DoneAction();
        };
        mover->SetEnabled(true);
    }
}

void BirdFlyToTarget::DoneAction() {
    if (!landWhenAllDone) return;
    if (av_Bird* sent = bird.Get()) sent->Landing();
}

}  // namespace sl
