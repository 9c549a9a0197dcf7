#include "level/ladder.h"

#include "platform/physics/box_collider.h"
#include "platform/scene/type_info.h"

namespace sl {

void Ladder::Describe(TypeInfo<Ladder>& type) {
    type.Field("ladderPlatform", &Ladder::ladderPlatform)
        .Field("ladderBottomPoint", &Ladder::ladderBottomPoint)
        .Field("attachPlayer", &Ladder::attachPlayer)
        .Field("onlyChangeHeight", &Ladder::onlyChangeHeight)
        .Field("disallowMoveUp", &Ladder::disallowMoveUp)
        .Field("stayFrameCounter", &Ladder::stayFrameCounter);
}

Collider* Ladder::GetCollider() const {
    return Object().GetComponent<BoxCollider>();
}

void LadderTop::Describe(TypeInfo<LadderTop>& type) {
    type.Field("StopUpward", &LadderTop::StopUpward);
}

Ladder* LadderTop::GetLadder() const {
    const SceneObject* parent = Object().Parent();
    return parent ? parent->GetComponent<Ladder>() : nullptr;
}

}  // namespace sl
