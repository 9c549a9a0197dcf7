#pragma once
/// The fight-lost panel: while shown it forbids pausing and keeps the focus on its continue button
/// (only the skip button may take it instead); it closes itself when the player dies. Labelled
/// from the language's "UI/FightLost.txt": exactly three lines (notice, continue, skip), shown
/// only once read. The buttons are bound in the scene.

#include <string>
#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class Text;

class FightLostUI final : public Component {
public:
    static constexpr std::string_view kFile = "UI/FightLost.txt";
    static constexpr std::string_view kErrorLine = "FightLostUI::LoadConf>+++++++ Error! +++++++";
    static constexpr std::size_t kLineCount = 3;

    Ref<Text> Notice;
    Ref<Text> Continue;
    Ref<Text> Skip;
    /// Kept focused.
    Ref<SceneObject> ContinueBtn;
    /// The only other control allowed the focus.
    Ref<SceneObject> SkipBtn;

    static void Describe(TypeInfo<FightLostUI>& type);

    /// Subscribed to the level manager's death event while enabled: the panel closes.
    void OnPlayerDie();
    /// Hides the texts and reads the panel's file (a routine on the game manager).
    void LoadConf();
    void Parse(const std::string& text);

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;
    void ShowTexts(bool show);
};

}  // namespace sl
