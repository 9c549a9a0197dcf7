/*
 * Keeps the focus inside the fight-lost panel and closes it on the level's death event. OnEnable
 * subscribes to that event, takes the focus and forbids pausing; OnDisable undoes the subscription
 * and the pause lock, and in between OnStep corrects the focus. The texts come separately:
 * LoadConf hides them and starts a read, and Parse shows them when the file fits.
 */
#include "ui/fight_lost_ui.h"

#include <vector>

#include "core/files/localized_text_loader.h"
#include "core/files/text_split.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "ui/gui_manager.h"

namespace sl {

namespace {
EventSystem* GuiEvents() {
    GUIManager* gui = GUIManager::Instance();
    return gui ? gui->GUIEventSystem.Get() : nullptr;
}
}  // namespace

void FightLostUI::Describe(TypeInfo<FightLostUI>& type) {
    type.Field("Notice", &FightLostUI::Notice)
        .Field("Continue", &FightLostUI::Continue)
        .Field("Skip", &FightLostUI::Skip)
        .Field("ContinueBtn", &FightLostUI::ContinueBtn)
        .Field("SkipBtn", &FightLostUI::SkipBtn)
        .Operation("OnPlayerDie", &FightLostUI::OnPlayerDie)
        .Operation("LoadConf", &FightLostUI::LoadConf);
}

void FightLostUI::OnWake() {
    // Without a language the per-language file cannot be picked, so the read is left to a later
    // LoadConf call.
    GameManager* game = GameManager::Instance();
    if (game && !game->Language.empty()) LoadConf();
}

void FightLostUI::OnEnable() {
    if (LevelManager* level = LevelManager::Instance())
        level->OnPlayerDie.Add(this, &FightLostUI::OnPlayerDie);
    if (EventSystem* events = GuiEvents()) {
        events->SetEnabled(true);
        if (SceneObject* button = ContinueBtn.Get()) events->SetSelected(button);
    }
    if (GameManager* game = GameManager::Instance()) game->SetCanPause(false);
}

void FightLostUI::OnStep() {
    EventSystem* events = GuiEvents();
    if (!events) return;
    // Tested on each step, in case other code turns the event system off while the panel is shown.
    if (!events->Enabled()) events->SetEnabled(true);
    SceneObject* button = ContinueBtn.Get();
    // Focus on skip stays; focus on anything else, or on nothing, goes back to continue. With
    // SkipBtn unset the focus is not corrected here.
    if (SkipBtn && events->Selected() != SkipBtn.Get() && button) events->SetSelected(button);
}

void FightLostUI::OnDisable() {
    if (GameManager* game = GameManager::Instance()) game->SetCanPause(true);
    if (LevelManager* level = LevelManager::Instance())
        level->OnPlayerDie.Remove(this, &FightLostUI::OnPlayerDie);
}

void FightLostUI::OnPlayerDie() {
    Object().SetActive(false);
}

void FightLostUI::ShowTexts(bool show) {
    for (const Ref<Text>* text : {&Notice, &Continue, &Skip}) {
        if (Text* t = text->Get()) t->Object().SetActive(show);
    }
}

void FightLostUI::LoadConf() {
    ShowTexts(false);
    LocalizedTextLoader::Request request;
    request.file = std::string(kFile);
    request.perLanguage = true;
    request.errorLine = std::string(kErrorLine);
    request.parse = [panel = Ref<FightLostUI>(this)](const std::string& text) {
        // The panel may be destroyed before the read ends, so the callback goes through a Ref.
        if (FightLostUI* live = panel.Get()) live->Parse(text);
    };
    LocalizedTextLoader::Start(std::move(request));
}

void FightLostUI::Parse(const std::string& text) {
    // A final line feed makes a fourth line, and the file is then ignored.
    const std::vector<std::string_view> lines = SplitText(text, '\n');
    // A wrong count returns before ShowTexts, so the texts hidden by LoadConf stay hidden.
    if (lines.size() != kLineCount) return;
    const Ref<Text>* texts[] = {&Notice, &Continue, &Skip};
    for (std::size_t i = 0; i < kLineCount; ++i) {
        if (Text* t = texts[i]->Get()) t->SetText(std::string(lines[i]));
    }
    ShowTexts(true);
}

}  // namespace sl
