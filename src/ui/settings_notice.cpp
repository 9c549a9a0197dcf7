/*
 * Waking leads to one timed routine that locks the player, fades in, waits, fades out, unlocks and
 * deactivates the object. When a text file is named, the game manager hosts the loading and the
 * timed routine starts from the parse callback, so the time spent loading does not count;
 * otherwise it starts at once. The two fades run as routines of their own beside the timed one,
 * whose waits alone keep them in order.
 */
#include "ui/settings_notice.h"

#include "core/files/localized_text_loader.h"
#include "core/game_manager.h"
#include "core/qv_fade.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/files.h"
#include "platform/storage/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "player/input_manager.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kUiFolder = "UI/";
constexpr std::string_view kTextExtension = ".txt";
}  // namespace

void SettingsNotice::Describe(TypeInfo<SettingsNotice>& type) {
    type.Field("FadeInOutDuration", &SettingsNotice::FadeInOutDuration)
        .Field("Duration", &SettingsNotice::Duration)
        .Field("SettingsName", &SettingsNotice::SettingsName)
        .Field("LockPlayer", &SettingsNotice::LockPlayer)
        .Operation("Hide", &SettingsNotice::Hide)
        .Operation("FadeIn", &SettingsNotice::FadeIn)
        .Operation("FadeOut", &SettingsNotice::FadeOut)
        .Operation("lockPlayer", &SettingsNotice::lockPlayer);
}

Text* SettingsNotice::NoticeText() const {
    return notice_.Get();
}

void SettingsNotice::OnWake() {
    canvas_ = GetComponent<CanvasGroup>();
    notice_ = Object().GetComponentInChildren<Text>();
    if (SettingsName.empty()) {
        Show();
        return;
    }
    // Hidden until the file's text is in place, so the scene's placeholder text is not seen
    // meanwhile.
    if (Text* text = notice_.Get()) text->Object().SetActive(false);
    if (GameManager* game = GameManager::Instance()) game->Start(LoadInfo(Ref<SettingsNotice>(this)));
}

void SettingsNotice::OnDisable() {
    // The player stays locked until `Hide`, as a notice cut short cannot tell why.
    if (hideRoutine_) StopRoutine(hideRoutine_);
    hideRoutine_ = {};
}

Routine SettingsNotice::LoadInfo(Ref<SettingsNotice> notice) {
    LocalizedTextLoader::Request request;
    request.file = std::string(kUiFolder) + notice->SettingsName + std::string(kTextExtension);
    request.perLanguage = true;
    request.errorLine = std::string(kErrorLine) + notice->SettingsName;
    if (GameManager* game = GameManager::Instance()) request.language = game->Language;
    // This search only logs the first path that exists, the writable one before the shipped one;
    // `Load` below is given the request, not the path found here.
    if (std::optional<LocalizedTextLoader::Paths> paths = LocalizedTextLoader::PathsOf(request)) {
        for (const std::filesystem::path& path : {paths->writable, paths->shipped}) {
            if (FileExists(path)) {
                log::Info("{} is exist!", path.string());
                break;
            }
        }
    }
    // The callback holds a reference and not `this`, since the notice may be destroyed before the
    // text arrives; the text is then dropped.
    request.parse = [notice](const std::string& text) {
        SettingsNotice* live = notice.Get();
        if (!live) return;
        if (Text* t = live->notice_.Get()) {
            t->SetText(text);
            t->Object().SetActive(true);
        }
        live->Show();
    };
    co_await LocalizedTextLoader::Load(std::move(request));
}

void SettingsNotice::Show() {
    // Refused while the notice is inactive: then nothing locks the player.
    hideRoutine_ = Start(hideCo());
}

// With the defaults (`Duration` 3, `FadeInOutDuration` 1) the notice is fully visible at 1 s,
// starts fading and frees the player at 3 s, and is deactivated at 4 s. `Duration` must not be
// shorter than the fade, or both fades write the alpha at the same time.
Routine SettingsNotice::hideCo() {
    lockPlayer(true);
    FadeIn();
    co_await Seconds(Duration);
    FadeOut();
    lockPlayer(false);
    co_await Seconds(FadeInOutDuration);
    Object().SetActive(false);
}

void SettingsNotice::FadeIn() {
    CanvasGroup* canvas = canvas_.Get();
    if (!canvas) return;
    canvas->Alpha = 0;
    Start(QvFade::FadeCanvasGroup(canvas_, FadeInOutDuration, 1, false));
}

// Starts from full alpha whatever the current value, so a call in the middle of the fade in jumps
// to 1 first.
void SettingsNotice::FadeOut() {
    CanvasGroup* canvas = canvas_.Get();
    if (!canvas) return;
    canvas->Alpha = 1;
    Start(QvFade::FadeCanvasGroup(canvas_, FadeInOutDuration, 0, false));
}

void SettingsNotice::Hide() {
    lockPlayer(false);
    Object().SetActive(false);
}

void SettingsNotice::lockPlayer(bool Lock) {
    if (!LockPlayer) return;
    // Looked up on first use and kept; an empty reference leads to a new search at the next call.
    if (!player_ && Engine::Exists()) player_ = Engine::Current().FindWithTag(kPlayerTag);
    SceneObject* player = player_.Get();
    QuilloController* controller = player ? player->GetComponent<QuilloController>() : nullptr;
    // Without a controller the input and game flags stay untouched too, so they change only
    // together with the controller's lock.
    if (!controller) return;
    InputManager* input = InputManager::Instance();
    GameManager* game = GameManager::Instance();
    controller->IsLocked = Lock;
    if (Lock) {
        controller->SetHorizontalForce(0);
        if (input) input->ForbidInput = true;
        if (game) game->FreezeCharacter();
    } else {
        if (input) input->ForbidInput = false;
        if (game) game->CanMove = true;
    }
}

}  // namespace sl
