#pragma once
/// Scene controls that leave or restart the current level.

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class LevelSelector final : public Component {
public:
    std::string LevelName;
    bool loadingScreen = true;
    /// A restart wipes the whole store instead of the level keys.
    bool ClearAllPrefs = false;

    static void Describe(TypeInfo<LevelSelector>& type) {
        type.Field("LevelName", &LevelSelector::LevelName)
            .Field("loadingScreen", &LevelSelector::loadingScreen)
            .Field("ClearAllPrefs", &LevelSelector::ClearAllPrefs)
            .Operation("GoToLevel", &LevelSelector::GoToLevel)
            .Operation("RestartLevel", &LevelSelector::RestartLevel);
    }

    /// Asks the level manager to go to `LevelName`.
    void GoToLevel();
    /// Clears the level's state (or the whole store) and reloads the current level.
    void RestartLevel();
};

}  // namespace sl
