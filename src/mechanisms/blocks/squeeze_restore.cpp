/*
 * A walker's touch opens a restore, and a routine closes it once the controller stops reporting
 * growth. `restoreStart_` spans the time between, so further touches neither start a second
 * routine nor fire the triggers again.
 */
#include "mechanisms/blocks/squeeze_restore.h"

#include "core/game_manager.h"
#include "level/walker_contact.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "player/quillo_controller.h"

namespace sl {

void SqueezeRestore::Describe(TypeInfo<SqueezeRestore>& type) {
    type.Field("Controller", &SqueezeRestore::Controller)
        .Field("triggersWhenRestore", &SqueezeRestore::triggersWhenRestore);
}

void SqueezeRestore::OnWake() {
    const QuilloController* body = Controller.Get();
    if (!body) return;
    // The scale at wake is the full size that `CanRestore` compares against, so the body must not
    // be squeezed yet at that moment.
    orgScale_ = body->GetTransform().LossyScale();
    orgPos_ = body->GetTransform().Position();
}

bool SqueezeRestore::CanRestore(const QuilloController& body) const {
    if (restoreStart_ || ApproxEqual(body.GetTransform().LossyScale(), orgScale_)) return false;
    return !body.InSqueezeVertical() && !body.InSqueezeHorizontal() && !body.InSqueezeVerticalRestore();
}

void SqueezeRestore::OnTriggerEnter(Collider& other) {
    QuilloController* body = Controller.Get();
    if (!body || !CanRestore(*body) || !WalkerController(other)) return;
    restoreStart_ = true;
    body->Object().SetActive(true);
    // The body's controller grows it back along its restore curve while this is allowed.
    body->AllowSqueezeRestore = true;
    Start(EndRestore());
    if (GameManager* game = GameManager::Instance()) {
        for (const Ref<SceneObject>& trigger : triggersWhenRestore) game->StartTrigger(trigger);
    }
}

Routine SqueezeRestore::EndRestore() {
    // `CanRestore` required the growing flag to be false, so a test made at once could take a
    // restore that has not begun for one that has ended. The frame's wait gives the controller
    // time to start.
    co_await NextFrame();
    co_await Until([this] {
        const QuilloController* body = Controller.Get();
        return body && restoreStart_ && !body->InSqueezeVerticalRestore();
    });
    if (QuilloController* body = Controller.Get()) body->AllowSqueezeRestore = false;
    restoreStart_ = false;
}

// Runs whether or not a restore is under way, so the body cannot be moved by its own growth or by
// a push.
void SqueezeRestore::OnLateStep() {
    QuilloController* body = Controller.Get();
    if (!body) return;
    Transform& tm = body->GetTransform();
    if (!ApproxEqual(tm.Position(), orgPos_)) tm.SetPosition(orgPos_);
}

}  // namespace sl
