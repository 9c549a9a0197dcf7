#pragma once
/// Hooks that move play between a level and the office when their object is first active.

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class SceneObject;

/// Pauses the level and opens the office, while the hub's stage is still below `StageId`.
class LevelSwitchToOffice final : public Component {
public:
    /// The hub stage below which the hook acts; the default never acts.
    int StageId = -1;
    float StartDelay = 1;
    float SwitchDelay = 1;
    std::vector<Ref<SceneObject>> triggersBeforeSwitch;
    std::vector<Ref<SceneObject>> triggersWhenSwitchDone;

    static void Describe(TypeInfo<LevelSwitchToOffice>& type);

private:
    void OnStart() override;
};

/// Closes the office and gives the paused level back.
class OfficeSwitchToLevel final : public Component {
public:
    float SwitchDelay = 1;
    bool ResumeBgMusic = false;
    std::vector<Ref<SceneObject>> triggersWhenSwitchDone;

    static void Describe(TypeInfo<OfficeSwitchToLevel>& type);

private:
    void OnStart() override;
};

}  // namespace sl
