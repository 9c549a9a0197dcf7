/*
 * Enabling the menu hides its button and texts; showing it starts independent delayed routines on
 * the game manager that reveal the second title, the button and the phrases of the first title.
 * `Setup` belongs before the reveals, since they read the phrases it stores. Submit asks the GUI
 * manager to hide the menu, and `Hide` fades it out and destroys its object, so a menu serves for
 * one showing.
 */
#include "ui/start_menu.h"

#include "core/game_manager.h"
#include "core/qv_fade.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "platform/ui/event_system.h"
#include "ui/gui_manager.h"

namespace sl {

namespace {

constexpr std::string_view kSubmitButton = "Submit";
constexpr std::string_view kEnterLabel = "Enter";
constexpr std::string_view kPadLabel = "[B]";

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again: "Enter Enter" first becomes "[B] Enter" and goes on at index 3. `from` must not
// be empty, or the loop would not end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void ShowText(const Ref<Text>& text, bool shown) {
    if (Text* t = text.Get()) t->SetEnabled(shown);
}

}  // namespace

void StartMenu::OnEnable() {
    if (Button* button = StartBtn.Get()) button->SetEnabled(false);
    ShowText(StartBtnText, false);
    ShowText(Title0, false);
    ShowText(Title1, false);
}

void StartMenu::OnStep() {
    Button* button = StartBtn.Get();
    // The button's enabled state is also the gate for submit, which is thus ignored until
    // `ActivateStartBtn` has waited out its delay.
    if (button && button->Enabled() && Input::GetButtonDown(kSubmitButton)) StartLevel();
}

// A negative id or one without a record leaves the texts as they are; a record without first-title
// phrases keeps the earlier phrases but still sets the other texts.
void StartMenu::Setup(int levelId) {
    if (levelId < 0) return;
    const GUIManager::LevelName* record = GUIManager::GetLevelName(levelId);
    if (!record) return;
    if (!record->title0s.empty()) {
        title0s_ = record->title0s;
        if (Text* title0 = Title0.Get()) title0->SetText(record->title0s.front());
    }
    if (Text* title1 = Title1.Get()) title1->SetText(record->title1);
    std::string label = record->btn;
    if (GameManager::Instance() && GameManager::JoyStick()) label = ReplaceAll(label, kEnterLabel, kPadLabel);
    if (Text* text = StartBtnText.Get()) text->SetText(std::move(label));
}

void StartMenu::Show() {
    // Comes before the routines, as activation runs `OnEnable`, which hides what they are to
    // reveal.
    Object().SetActive(true);
    GameManager* game = GameManager::Instance();
    if (!game) return;
    if (CanvasGroup* group = Group.Get()) {
        group->Alpha = 0;
        game->Start(QvFade::FadeCanvasGroup(Group, FadeDuration, 1, false));
    }
    Ref<StartMenu> self(this);
    game->Start(ActivateTitle1(self));
    game->Start(ActivateStartBtn(self));
    // The routines run side by side, so each delay counts from this call and not from the previous
    // phrase: delays of 1 and 3 reveal at 1 s and 3 s.
    for (std::size_t i = 0; i < Title0ActivatesDelay.size(); ++i) game->Start(ActivateTitle0(self, int(i)));
}

void StartMenu::Hide() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    if (Group) game->Start(QvFade::FadeCanvasGroup(Group, FadeDuration, 0, false));
    // Waits as long as the fade started above, so the object is destroyed only when the fade is
    // due to end.
    game->Start(HideSelf(Ref<StartMenu>(this)));
}

void StartMenu::StartLevel() {
    GameManager* game = GameManager::Instance();
    if (game && game->InLevelRunning) return;
    if (GUIManager* gui = GUIManager::Instance()) gui->HideStartMenu();
}

Animation* StartMenu::Title0Animation() {
    if (!title0Anim_) {
        if (Text* title0 = Title0.Get()) title0Anim_ = title0->GetComponent<Animation>();
    }
    return title0Anim_.Get();
}

Routine StartMenu::ActivateTitle1(Ref<StartMenu> menu) {
    if (!menu->Title1) co_return;
    co_await Seconds(menu->Title1ActivateDelay);
    // `HideSelf` may have destroyed the menu during the wait, so the reference is checked again
    // before use.
    if (menu) ShowText(menu->Title1, true);
}

Routine StartMenu::ActivateStartBtn(Ref<StartMenu> menu) {
    // With either part missing the button stays disabled, and submit with it.
    if (!menu->StartBtn || !menu->StartBtnText) co_return;
    co_await Seconds(menu->StartBtnActivateDelay);
    if (!menu) co_return;
    Button* button = menu->StartBtn.Get();
    if (!button) co_return;
    button->SetEnabled(true);
    if (EventSystem* events = EventSystem::Current()) events->SetSelected(&button->Object());
    ShowText(menu->StartBtnText, true);
}

// The index picks the delay, the clip and the phrase alike, so the three lists must run in
// parallel. A missing clip ends the reveal with the title shown; a missing phrase still plays its
// clip over the old text.
Routine StartMenu::ActivateTitle0(Ref<StartMenu> menu, int index) {
    if (!menu->Title0) co_return;
    co_await Seconds(menu->Title0ActivatesDelay[std::size_t(index)]);
    if (!menu || !menu->Title0) co_return;
    ShowText(menu->Title0, true);
    Animation* animation = menu->Title0Animation();
    if (!animation) co_return;
    const std::size_t i = std::size_t(index);
    if (i >= menu->Title0ActivatesAnimation.size()) {
        log::Warn("{}: no reveal clip for phrase {}", menu->DebugName(), index);
        co_return;
    }
    const std::string& clip = menu->Title0ActivatesAnimation[i];
    AnimationState* state = animation->State(clip);
    if (!state) co_return;
    if (i >= menu->title0s_.size()) {
        log::Warn("{}: no phrase {} to reveal", menu->DebugName(), index);
    } else if (i == 0) {
        // The first phrase has none to replace and is set at once; later ones are swapped in
        // halfway through their clip, at 1 s for a clip of 2 s.
        menu->Title0->SetText(menu->title0s_[0]);
    } else if (GameManager* game = GameManager::Instance()) {
        game->Start(ChangeTitle0(menu, state->Length() / 2, index));
    }
    animation->Play(clip);
}

Routine StartMenu::ChangeTitle0(Ref<StartMenu> menu, float delay, int index) {
    co_await Seconds(delay);
    if (!menu) co_return;
    Text* title0 = menu->Title0.Get();
    // Checked again after the wait, since `Setup` may have stored a shorter list meanwhile.
    if (title0 && std::size_t(index) < menu->title0s_.size())
        title0->SetText(menu->title0s_[std::size_t(index)]);
}

Routine StartMenu::HideSelf(Ref<StartMenu> menu) {
    co_await Seconds(menu->FadeDuration);
    if (!menu) co_return;
    menu->Object().SetActive(false);
    Engine::Current().Destroy(menu->Object());
}

}  // namespace sl
