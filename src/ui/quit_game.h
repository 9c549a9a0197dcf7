#pragma once
/// The quit action: optionally wipes the progress (story keys kept), then quits the application,
/// or asks the publisher SDK to log out, or hands the quit to the hub.

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class QuitGame final : public Component {
public:
    /// Quits as soon as the component is enabled.
    bool QuitOnEnable = false;
    bool QuitImmediately = false;
    bool ClearPlayerPrefs = false;
    /// The game is over: quit the application even with a hub.
    bool GameAllOver = false;

    static void Describe(TypeInfo<QuitGame>& type) {
        type.Field("QuitOnEnable", &QuitGame::QuitOnEnable)
            .Field("QuitImmediately", &QuitGame::QuitImmediately)
            .Field("ClearPlayerPrefs", &QuitGame::ClearPlayerPrefs)
            .Field("GameAllOver", &QuitGame::GameAllOver)
            .Operation("Quit", &QuitGame::Quit)
            .Operation("QuitFromLevel", &QuitGame::QuitFromLevel);
    }

    void Quit();
    /// The hub takes the quit when there is one, else the application quits.
    void QuitFromLevel();
    /// Stops the level and wipes the store, keeping the game mode and story keys (not in the
    /// approval edition), then saves it.
    static void WipeProgress();

private:
    void OnEnable() override;
};

}  // namespace sl
