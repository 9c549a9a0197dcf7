#pragma once
/// A scene event outside the widgets: its bindings are called each time the component is switched
/// on, so level data can bind an operation to an object that a trigger activates.
///
///     { "type": "EnableEvent", "onEnable": [{ "target": "../Lights", "component": "LightingBlockGroup",
///                                              "operation": "Activate" }] }

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"
#include "platform/ui/ui_event.h"

namespace sl {

class EnableEvent final : public Component {
public:
    UiEvent<> onEnable;

    static void Describe(TypeInfo<EnableEvent>& type) { type.Field("onEnable", &EnableEvent::onEnable); }

protected:
    void OnEnable() override { onEnable.Invoke(); }
};

}  // namespace sl
