#pragma once
/// The title part of the level title card: the level's title phrases revealed one after another,
/// a second title line and a start button that starts the held level.

#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/type_info.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace sl {

class StartMenu final : public Component {
public:
    static constexpr float kDefaultFadeDuration = 0.5f;

    /// Set in scenes; nothing reads it.
    Ref<SceneObject> Gif;
    /// Shows the phrases; carries an animation with the reveal clips.
    Ref<Text> Title0;
    Ref<Text> Title1;
    Ref<Text> StartBtnText;
    Ref<Button> StartBtn;
    Ref<CanvasGroup> Group;
    float FadeDuration = kDefaultFadeDuration;
    /// Seconds after showing at which phrase i is revealed.
    std::vector<float> Title0ActivatesDelay;
    float Title1ActivateDelay = 0;
    float StartBtnActivateDelay = 0;
    /// The clip of `Title0`'s animation played when phrase i is revealed.
    std::vector<std::string> Title0ActivatesAnimation;

    static void Describe(TypeInfo<StartMenu>& type) {
        type.Field("Gif", &StartMenu::Gif)
            .Field("Title0", &StartMenu::Title0)
            .Field("Title1", &StartMenu::Title1)
            .Field("StartBtnText", &StartMenu::StartBtnText)
            .Field("StartBtn", &StartMenu::StartBtn)
            .Field("Group", &StartMenu::Group)
            .Field("FadeDuration", &StartMenu::FadeDuration)
            .Field("Title0ActivatesDelay", &StartMenu::Title0ActivatesDelay)
            .Field("Title1ActivateDelay", &StartMenu::Title1ActivateDelay)
            .Field("StartBtnActivateDelay", &StartMenu::StartBtnActivateDelay)
            .Field("Title0ActivatesAnimation", &StartMenu::Title0ActivatesAnimation)
            .Operation("Setup", &StartMenu::Setup)
            .Operation("Show", &StartMenu::Show)
            .Operation("Hide", &StartMenu::Hide)
            .Operation("StartLevel", &StartMenu::StartLevel);
    }

    /// Takes the texts of the level's title record, when there is one.
    void Setup(int levelId);
    /// Fades the title part in and starts the staged reveals.
    void Show();
    /// Fades it out, then destroys it.
    void Hide();
    /// Starts the held level, unless a level is already running.
    void StartLevel();

    const std::vector<std::string>& Title0s() const { return title0s_; }

private:
    void OnEnable() override;
    void OnStep() override;
    Animation* Title0Animation();

    static Routine ActivateTitle1(Ref<StartMenu> menu);
    static Routine ActivateStartBtn(Ref<StartMenu> menu);
    static Routine ActivateTitle0(Ref<StartMenu> menu, int index);
    static Routine ChangeTitle0(Ref<StartMenu> menu, float delay, int index);
    static Routine HideSelf(Ref<StartMenu> menu);

    std::vector<std::string> title0s_{"没有人", "一个人", "两个人"};
    Ref<Animation> title0Anim_;
};

}  // namespace sl
