#pragma once
/// Marks the end of a level: each time it becomes active it fires its trigger array, provided a
/// player's controller is set as its target.

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class QuilloController;

class LevelWin final : public Component {
public:
    Ref<QuilloController> Target;
    std::vector<Ref<SceneObject>> triggersWhenWin;

    static void Describe(TypeInfo<LevelWin>& type);

private:
    void OnEnable() override;
};

}  // namespace sl
