#pragma once

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

/// A message panel of the login scene that its own button puts away.
class ClosablePanel final : public Component {
public:
    static void Describe(TypeInfo<ClosablePanel>& type) { type.Operation("Close", &ClosablePanel::Close); }
    void Close() { Object().SetActive(false); }
};

}  // namespace sl
