/*
 * Starts the switches between level and office as routines on the game manager. The hooks act at
 * their object's start and do nothing without the hub.
 */
#include "story/hub/switch_hooks.h"

#include "story/hub/hub_groups.h"
#include "story/office.h"

namespace sl {

namespace {

// Takes its values by copy, because the hook and its trigger list may be gone before startDelay
// has passed.
Routine SwitchAfterStartDelay(Ref<Office> hub, float startDelay, float switchDelay,
                              std::vector<Ref<SceneObject>> whenDone) {
    co_await Seconds(startDelay);
    if (!hub) co_return;
    hub::Host(Office::LevelSwitchToOffice(hub, switchDelay));
    // The switch is started but not awaited, so these fire without waiting for it to finish.
    hub::FireAll(whenDone);
}

}  // namespace

void LevelSwitchToOffice::Describe(TypeInfo<LevelSwitchToOffice>& type) {
    type.Field("StageId", &LevelSwitchToOffice::StageId)
        .Field("StartDelay", &LevelSwitchToOffice::StartDelay)
        .Field("SwitchDelay", &LevelSwitchToOffice::SwitchDelay)
        .Field("triggersBeforeSwitch", &LevelSwitchToOffice::triggersBeforeSwitch)
        .Field("triggersWhenSwitchDone", &LevelSwitchToOffice::triggersWhenSwitchDone);
}

void LevelSwitchToOffice::OnStart() {
    Office* hub = Office::Instance();
    // With StageId 2 the hook acts at hub stage 1 but not at 2 or above.
    if (!hub || hub->StageId() >= StageId) return;
    hub::FireAll(triggersBeforeSwitch);
    hub::Host(SwitchAfterStartDelay(hub, StartDelay, SwitchDelay, triggersWhenSwitchDone));
}

void OfficeSwitchToLevel::Describe(TypeInfo<OfficeSwitchToLevel>& type) {
    type.Field("SwitchDelay", &OfficeSwitchToLevel::SwitchDelay)
        .Field("ResumeBgMusic", &OfficeSwitchToLevel::ResumeBgMusic)
        .Field("triggersWhenSwitchDone", &OfficeSwitchToLevel::triggersWhenSwitchDone);
}

void OfficeSwitchToLevel::OnStart() {
    Office* hub = Office::Instance();
    if (!hub) return;
    hub::Host(Office::OfficeSwitchToLevel(hub, SwitchDelay, ResumeBgMusic));
    hub::FireAll(triggersWhenSwitchDone);
}

}  // namespace sl
