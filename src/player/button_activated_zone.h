#pragma once
/// A zone whose action the jump button triggers while the player stands in it; the base zone's
/// action is empty.

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class ButtonActivatedZone : public Component {
public:
    static void Describe(TypeInfo<ButtonActivatedZone>& type) {}

    virtual void TriggerButtonAction() {}
};

}  // namespace sl
