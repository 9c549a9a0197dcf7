/*
 * Drives the scene's HUD, controls, pause screen, fader and title card through references that may
 * each be missing. A level start runs as a chain: `ShowStartMenu` parks the level manager, the
 * logo gives way to the title card, and `HideStartMenu` releases the level; a missing logo or card
 * passes control straight on. The title texts are loaded once into a list that outlives the single
 * GUI object, and both the title card and the level name read from it.
 */
#include "ui/gui_manager.h"

#include <cctype>

#include "core/files/localized_text_loader.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/qv_fade.h"
#include "online/forbid_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "ui/pause_menu.h"

namespace sl {

namespace {

constexpr std::string_view kNonAdultChild = "NonAdault";
constexpr std::string_view kStartMenuFile = "UI/StartMenu.txt";
constexpr std::string_view kStartMenuError = "LoadStartMenuInfo::>+++++++ Error! +++++++";
constexpr std::string_view kLevelScenePrefix = "Level_";

// Keeps empty parts: "a,,b" gives "a", "" and "b", and a text without the separator comes back
// whole as one part. The result therefore holds at least one element, even for empty text.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

void GUIManager::OnWake() {
    Singleton<GUIManager>::OnWake();
    sound_ = GetComponent<AudioSource>();
    // The title card's picture waits for `PlayStartMenuGif`.
    if (AnimatedPicture* picture = StartMenuPicturePlayer.Get()) {
        picture->PlayOnEnable = false;
        picture->Stop();
    }
}

void GUIManager::OnStart() {
    RefreshPoints();
}

void GUIManager::OnDisable() {
    log::Info("GUIManager Disabled");
}

void GUIManager::SetHUDActive(bool state) {
    SetActive(HUD, state);
    if (Text* points = PointsText.Get()) points->SetEnabled(state);
    if (Text* level = LevelText.Get()) level->SetEnabled(state);
}

// Switches the same `HUD` object as `SetHUDActive`, but leaves the points and level texts as they
// are.
void GUIManager::SetAvatarActive(bool state) {
    SetActive(HUD, state);
}

void GUIManager::SetMobileControlsActive(bool state) {
    const float alpha = state ? 1.0f : 0.0f;
    for (const Ref<CanvasGroup>& group : {Joystick, Buttons}) {
        if (CanvasGroup* g = group.Get()) {
            g->Object().SetActive(state);
            g->Alpha = alpha;
        }
    }
    SceneObject* settings = SystemSettings.Get();
    if (!settings) return;
    settings->SetActive(state);
    if (SceneObject* nonAdult = settings->FindChild(kNonAdultChild)) {
        // Hidden first and shown again only when both the game's flag and a `ForbidManager` are
        // present, so whatever state the scene left it in does not matter.
        nonAdult->SetActive(false);
        GameManager* game = GameManager::Instance();
        if (game && game->IsBanhao && ForbidManager::Instance()) nonAdult->SetActive(true);
    }
}

void GUIManager::SetPause(bool state) {
    if (EventSystem* events = GUIEventSystem.Get()) {
        if (state) {
            // Taken before the pause screen opens, since the screen may move the focus to a
            // control of its own.
            currSelectedGo_ = events->Selected();
        } else if (SceneObject* remembered = currSelectedGo_.Get()) {
            // The focus goes back before the pause screen is deactivated below. If the remembered
            // object has gone, the selection is left untouched.
            events->SetSelected(remembered);
            currSelectedGo_ = nullptr;
        }
        events->SetEnabled(true);
    }
    if (SceneObject* pause = PauseScreen.Get()) {
        // Closed while still shut, so that the screen never opens under a page left over it.
        if (PauseMenu* menu = pause->GetComponent<PauseMenu>(); menu && state) menu->ClosePages();
        pause->SetActive(state);
        const AudioClip& clip = state ? PauseGameClip : ResumeGameClip;
        if (AudioSource* sound = sound_.Get(); sound && clip) sound->PlayOneShot(clip);
    }
}

void GUIManager::SetJetpackBar(bool state) {
    SetActive(JetPackBar, state);
}

void GUIManager::SetTimeSplash(bool state) {
    SetActive(TimeSplash, state);
}

void GUIManager::RefreshPoints() {
    Text* points = PointsText.Get();
    GameManager* game = GameManager::Instance();
    if (points && game) points->SetText("x" + std::to_string(game->Points()));
}

// The name is kept even when there is no text to show it, because the title file may arrive later
// and `LoadStartMenuInfo` then shows it again.
void GUIManager::SetLevelName(std::string name) {
    levelName_ = std::move(name);
    ShowLevelName();
}

void GUIManager::ShowLevelName() {
    Text* level = LevelText.Get();
    if (!level) return;
    // A level scene's name is its id ("Level_2"): the player reads the chapter's own title line,
    // once the title file has come in.
    const std::string_view name = levelName_;
    // The length test must come before the index. The cast is needed because `isdigit` is
    // undefined for negative `char` values, which bytes of non-ASCII names can be.
    const bool levelScene = name.starts_with(kLevelScenePrefix) &&
                            name.size() > GameManager::kLevelIdPosition &&
                            std::isdigit(static_cast<unsigned char>(name[GameManager::kLevelIdPosition]));
    // For "Level_2" the character '2' minus '0' gives 2, the index into the title list. An unknown
    // id or an empty title falls back to the raw name.
    const LevelName* entry = levelScene ? GetLevelName(name[GameManager::kLevelIdPosition] - '0') : nullptr;
    level->SetText(entry && !entry->title1.empty() ? entry->title1 : levelName_);
}

void GUIManager::FaderOn(bool state, float duration) {
    UiImage* fader = Fader.Get();
    if (!fader) return;
    // Activated for both directions: an earlier fade to transparent leaves the fader inactive.
    fader->Object().SetActive(true);
    // Hosted here, so a fade stops where it is when the GUI goes.
    Start(QvFade::FadeImage(Fader, duration, Color(0, 0, 0, state ? 1.0f : 0.0f), false, false));
}

void GUIManager::SetMovementMode(bool joyStickMode) {
    CanvasGroup* group = Joystick.Get();
    if (!group) return;
    const std::size_t mode = joyStickMode ? 1 : 0;
    SceneObject& object = group->Object();
    // When the wanted child does not exist, the children stay as they are; running the loop would
    // switch them all off and leave no movement control.
    if (object.ChildCount() == 0 || mode >= object.ChildCount()) return;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) object.Child(i).SetActive(i == mode);
}

void GUIManager::SetRotationMethod(bool btnMode) {
    SetActive(RotationBtns, btnMode);
}

// Until a load has delivered at least one title, a call starts a load, and the card is filled when
// the text arrives. The empty list is created first because the parse step assigns through this
// pointer.
void GUIManager::SetupStartMenu(int levelId) {
    std::shared_ptr<std::vector<LevelName>>& names = LevelNames();
    if (!names || names->empty()) {
        names = std::make_shared<std::vector<LevelName>>();
        if (GameManager* game = GameManager::Instance()) game->Start(LoadStartMenuInfo(levelId));
        return;
    }
    if (sl::StartMenu* menu = StartMenu.Get()) menu->Setup(levelId);
}

Routine GUIManager::LoadStartMenuInfo(int levelId) {
    LocalizedTextLoader::Request request;
    request.file = std::string(kStartMenuFile);
    request.perLanguage = true;
    request.errorLine = std::string(kStartMenuError);
    // Runs once the text has come in, so it captures the level id by value and looks up the GUI
    // afresh. The titles are stored even if no GUI exists by then.
    request.parse = [levelId](const std::string& text) {
        *LevelNames() = ParseLevelNames(text);
        GUIManager* gui = Instance();
        if (!gui) return;
        if (sl::StartMenu* menu = gui->StartMenu.Get()) menu->Setup(levelId);
        if (!gui->levelName_.empty()) gui->ShowLevelName();
    };
    if (GameManager* game = GameManager::Instance()) request.language = game->Language;
    co_await LocalizedTextLoader::Load(std::move(request));
}

// "One|Two,Harbour,Go" gives the phrases "One" and "Two", the title "Harbour" and the button text
// "Go"; further fields are ignored. A level id is the position among the kept lines, so a skipped
// line moves every later title down by one id.
std::vector<GUIManager::LevelName> GUIManager::ParseLevelNames(const std::string& text) {
    constexpr std::size_t kFields = 3;
    std::vector<LevelName> names;
    for (const std::string& line : Split(text, '\n')) {
        std::vector<std::string> fields = Split(line, ',');
        if (fields.size() < kFields) continue;
        names.push_back({Split(fields[0], '|'), fields[1], fields[2]});
    }
    return names;
}

// Returns the pointer by reference so that `SetupStartMenu` can replace the list itself.
std::shared_ptr<std::vector<GUIManager::LevelName>>& GUIManager::LevelNames() {
    static RunWide<std::shared_ptr<std::vector<LevelName>>> names;
    return *names;
}

// The result points into the shared list and is valid only until that list is next assigned, so
// don't keep it across a load.
const GUIManager::LevelName* GUIManager::GetLevelName(int id) {
    const std::shared_ptr<std::vector<LevelName>>& names = LevelNames();
    if (id < 0 || !names || std::size_t(id) >= names->size()) return nullptr;
    return &(*names)[std::size_t(id)];
}

void GUIManager::ShowStartMenu(LevelManager* lm) {
    // Stored before the logo is hidden: with neither logo nor title card, `HideStartLogo` runs
    // through to `HideStartMenu` within this call, and that needs the held level.
    currLevelManager_ = lm;
    if (lm) lm->Object().SetActive(false);
    HideStartLogo();
}

void GUIManager::ShowStartLogo() {
    if (sl::StartLogo* logo = StartLogo.Get()) logo->Show();
}

void GUIManager::HideStartLogo() {
    if (sl::StartLogo* logo = StartLogo.Get()) {
        logo->Hide();
    } else {
        // Without a logo nothing would hand over to the title part and the level would wait for ever.
        ActivateStartMenu();
    }
}

void GUIManager::ActivateStartMenu() {
    if (sl::StartMenu* menu = StartMenu.Get()) {
        menu->Show();
        PlayStartMenuGif();
        return;
    }
    GameManager* game = GameManager::Instance();
    // Without a title card the level starts at once, unless the game already has a level running.
    if (!game || !game->InLevelRunning) HideStartMenu();
}

void GUIManager::HideStartMenu() {
    if (sl::StartMenu* menu = StartMenu.Get()) menu->Hide();
    LevelManager* lm = currLevelManager_.Get();
    if (!lm) return;
    // The game manager hears of the level, by its object's name, before the level manager becomes
    // active. Clearing the reference afterwards makes a second call hide the card without starting
    // the level twice.
    if (GameManager* game = GameManager::Instance()) game->LevelStart(lm->Object().Name());
    lm->Object().SetActive(true);
    currLevelManager_ = nullptr;
}

void GUIManager::PlayStartMenuGif() {
    if (AnimatedPicture* picture = StartMenuPicturePlayer.Get()) picture->Play();
}

void GUIManager::EnablePauseMenuControlls(bool enable) {
    // The pause menu is reached by name, so the pause screen's own component answers.
    if (SceneObject* pause = PauseScreen.Get()) pause->SendMessage("EnableControlls", Value(enable));
}

LevelManager* GUIManager::HeldLevelManager() const {
    return currLevelManager_.Get();
}

}  // namespace sl
