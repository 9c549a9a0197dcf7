/*
 * Copies the location's position and rotation onto the target each time the component is enabled,
 * and ends early when either of the two is missing. Detaching the target and stopping its mover
 * come after the move.
 */
#include "level/teleport.h"

#include "mechanisms/path/path_movement.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
}  // namespace

void Teleport::Describe(TypeInfo<Teleport>& type) {
    type.Field("TargetObject", &Teleport::TargetObject)
        .Field("TeleportLocation", &Teleport::TeleportLocation)
        .Field("NullParent", &Teleport::NullParent)
        .Field("DisableMovement", &Teleport::DisableMovement);
}

void Teleport::OnEnable() {
    SceneObject* location = TeleportLocation.Get();
    if (!location) return;
    if (!TargetObject) {
        // The player found here is kept in TargetObject, so later enables skip the search; when
        // none is found, the next enable searches again.
        if (SceneObject* player = Engine::Current().FindWithTag(kPlayerTag)) TargetObject = player;
    }
    SceneObject* target = TargetObject.Get();
    if (!target) return;
    const Transform& to = location->GetTransform();
    target->GetTransform().SetPositionAndRotation(to.Position(), to.Rotation());
    if (NullParent) target->SetParent(nullptr);
    if (DisableMovement) {
        if (auto* mover = target->GetComponent<PathMovement>()) mover->SetEnabled(false);
    }
}

}  // namespace sl
