#pragma once
/// The level-end panel of levels played without the office hub: while shown it forbids pausing and
/// stores the next level as "NextLevelId"; its buttons throw the level's keys away, stop the level,
/// and continue with `NextLevelName` or quit. Labelled from the language's "UI/LevelEnd.txt":
/// exactly three lines (notice, continue, quit), else the scene's texts stay.

#include <string>
#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class Text;

class LevelEndUI final : public Component {
public:
    static constexpr std::string_view kFile = "UI/LevelEnd.txt";
    static constexpr std::string_view kErrorLine = "LevelEndUI::LoadConf>+++++++ Error! +++++++";
    static constexpr std::size_t kLineCount = 3;

    Ref<Text> Notice;
    Ref<Text> Continue;
    Ref<Text> Quit;
    /// Takes the focus when the panel shows; the scene binds both buttons.
    Ref<SceneObject> ContinueBtn;
    Ref<SceneObject> QuitBtn;
    /// The scene that continue loads.
    std::string NextLevelName;

    static void Describe(TypeInfo<LevelEndUI>& type);

    /// Clears the level, then loads `NextLevelName` through the loading screen.
    void ContinueGame();
    /// Clears the level, then logs out of the SDK, quits into the hub or quits the application.
    void QuitGame();
    /// The level's keys cleared, its manager disabled, the level stopped.
    void ClearAllLevelPlayerPrefs();
    /// Reads the panel's file (a routine on the game manager).
    void LoadConf();
    /// Labels the panel from the file's text (shown again, whatever the file holds).
    void Parse(const std::string& text);

private:
    void ShowTexts(bool show);
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;
};

}  // namespace sl
