#pragma once
/// The pause screen's component: labels the screen's texts from the language's "UI/PauseMenu.txt"
/// (lines of object name ":" text; texts no line names stay hidden), gives the resume button the
/// focus when the screen opens while time is stopped or slowed, and plays a clip when one of its
/// controls takes the focus. What each button does is bound in the scene; cancel resumes.

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"
#include "platform/ui/pointer_event.h"

namespace sl {

class AudioSource;
class Selectable;
class Text;

class PauseMenu final : public Component, public CancelHandler {
public:
    static constexpr std::string_view kFile = "UI/PauseMenu.txt";
    static constexpr std::string_view kErrorLine = "PauseMenu::LoadConfig>+++++++ Error! +++++++";
    /// Below this time scale the screen opens with the resume button focused.
    static constexpr float kFocusResumeBelowScale = 0.8f;

    Ref<SceneObject> ResumeBtn;
    AudioClip SelectClip;

    static void Describe(TypeInfo<PauseMenu>& type) {
        type.Field("ResumeBtn", &PauseMenu::ResumeBtn)
            .Field("SelectClip", &PauseMenu::SelectClip)
            .Operation("OnSelect", &PauseMenu::OnSelect)
            .Operation("EnableControlls", &PauseMenu::EnableControlls)
            .Operation("LoadConfig", &PauseMenu::LoadConfig);
    }

    /// Bound to the select event of the screen's controls.
    void OnSelect();
    /// Every control collected at the first call (or at wake) becomes interactable or not.
    void EnableControlls(bool enable);
    /// Hides the texts and reads the pause file (a routine on the game manager).
    void LoadConfig();
    void ParseConfig(const std::string& text);
    /// Keeps the first list: controls added later are not collected.
    void collectAllInteractables();
    /// Cancel on one of the screen's own controls presses the resume button.
    void OnCancel() override;
    /// Shuts the settings pages opened over the screen: they would hide the focused resume button.
    void ClosePages();

    const std::vector<Ref<Text>>& Texts() const { return texts_; }
    const std::vector<Ref<Selectable>>& Controls() const { return allControlls_; }

private:
    void OnWake() override;
    void OnEnable() override;

    Ref<AudioSource> sound_;
    std::vector<Ref<Selectable>> allControlls_;
    bool controlsCollected_ = false;
    std::vector<Ref<Text>> texts_;
};

}  // namespace sl
