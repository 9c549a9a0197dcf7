/*
 * Builds the clip list, lets the player try clips and sells them for points. OnWake fills in the
 * labels, and Initialize names one list entry after each clip; from then on the entry's object
 * name is the clip's identity for Open, Pick and the saved list. Open remembers the music in
 * _currClip, Pick changes what plays through the box, and Close goes back to _currClip. Select
 * keeps a tried clip by moving _currClip to it before closing. The panel and the box find the
 * music source the same way, through JukeBox::BackgroundMusic.
 */
#include "story/collect/juke_box_ui.h"

#include <algorithm>

#include "core/files/localized_text_loader.h"
#include "core/files/text_split.h"
#include "core/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "player/input_manager.h"
#include "player/quillo_controller.h"
#include "story/collect/built_in_text.h"
#include "story/collect/juke_box.h"
#include "ui/ui_panel_fade.h"

namespace sl {

namespace {
constexpr std::string_view kClipListText = "Data/BgClips";
constexpr std::string_view kClipsPlayedKey = "ClipsPlayed";
constexpr std::string_view kCurrPlayingKey = "CurrPlaying";

/// The list file may end in a line break or put spaces after its commas.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    // For " Calm\r\n" the first kept index is 1 and the last is 4, so the length is 4 - 1 + 1 = 4
    // and "Calm" remains.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}
}  // namespace

void JukeBoxUI::Describe(TypeInfo<JukeBoxUI>& type) {
    // The operation names "Open" and "Close" match the messages JukeBox::OpenUI sends to the
    // panel; change both sides together.
    type.Field("audioList", &JukeBoxUI::audioList)
        .Field("audioListTm", &JukeBoxUI::audioListTm)
        .Field("notice", &JukeBoxUI::notice)
        .Field("noticeDoruation", &JukeBoxUI::noticeDoruation)
        .Field("lockPlayer", &JukeBoxUI::lockPlayer)
        .Operation("Open", &JukeBoxUI::Open)
        .Operation("Pick", &JukeBoxUI::Pick)
        .Operation("Select", &JukeBoxUI::Select)
        .Operation("Close", &JukeBoxUI::Close);
}

void JukeBoxUI::OnWake() {
    GameManager* game = GameManager::Instance();
    if (game && !game->Language.empty()) {
        // The language key comes from the store and becomes a folder name.
        if (!LocalizedTextLoader::IsPlainName(game->Language)) return;
        const std::optional<std::string> labels = ReadBuiltInText("Data/UI/" + game->Language + "/JukeBox");
        if (!labels || labels->empty()) {
            log::Warn("JukeBoxUI: no labels for {}", game->Language);
            return;
        }
        for (std::string_view line : SplitText(*labels, '\n')) {
            // Splits at the first colon, so the text may hold more: "Title:Music: on" sets "Music:
            // on" on the child "Title". Lines without a colon are skipped.
            const std::size_t colon = line.find(':');
            if (colon == std::string_view::npos) continue;
            SetText(std::string(line.substr(0, colon)), std::string(line.substr(colon + 1)));
        }
    }
    Initialize();
}

void JukeBoxUI::Initialize() {
    const std::optional<std::string> text = ReadBuiltInText(audioList.empty() ? kClipListText : audioList);
    if (!text || text->empty()) return;
    std::vector<std::string> clips;
    for (std::string_view clip : SplitText(*text, ',')) {
        // Empty names are dropped: "Calm, ,Night" gives two clips, "Calm" and "Night".
        if (std::string_view name = Trimmed(clip); !name.empty()) clips.emplace_back(name);
    }
    if (clips.empty()) return;
    if (Prefs().HasKey(kClipsPlayedKey)) {
        const std::string played = Prefs().GetString(kClipsPlayedKey);
        for (std::string_view clip : SplitText(played, ',')) {
            if (!clip.empty()) _clipsPlayed.emplace_back(clip);
        }
    }
    if (SceneObject* list = audioListTm.Get(); list && list->ChildCount() > 0) {
        // The first child serves as the template and as the first clip's entry. With three clips
        // it is renamed and copied twice.
        SceneObject& first = list->Child(0);
        first.SetName(clips.front());
        for (std::size_t i = 1; i < clips.size(); ++i) {
            SceneObject& entry = Engine::Current().Instantiate(first, list);
            entry.SetName(clips[i]);
        }
    }
    // Reached only with a non-empty clip list. Until then Playing() is empty and Select does
    // nothing.
    _bgSoundSource = JukeBox::BackgroundMusic();
}

AudioClip JukeBoxUI::Playing() const {
    const AudioSource* source = _bgSoundSource.Get();
    return source ? source->Clip() : AudioClip();
}

void JukeBoxUI::Open(Ref<JukeBox> jukeBox) {
    if (!jukeBox) return;
    _box = jukeBox;
    // The clip to go back to; it must be taken before Pick changes the music.
    _currClip = Playing();
    if (SceneObject* list = audioListTm.Get()) {
        for (std::size_t i = 0; i < list->ChildCount(); ++i) {
            SceneObject& entry = list->Child(i);
            const std::string& name = entry.Name();
            if (SceneObject* label = entry.FindChild("Text_Name")) {
                if (Text* text = label->GetComponent<Text>()) text->SetText(name);
            }
            if (SceneObject* bought = entry.FindChild("Buyed")) {
                bought->SetActive(std::ranges::find(_clipsPlayed, name) != _clipsPlayed.end());
            }
            if (Toggle* toggle = entry.GetComponentInChildren<Toggle>(true)) {
                // An entry can be tried if the box offers its clip or it was paid for before; the
                // box may have changed since the last opening, so this is worked out anew.
                toggle->SetInteractable(CheckVailable(name));
                // Marking the playing clip without notifying keeps the toggle's listeners from
                // taking it for a choice by the player.
                toggle->SetIsOnWithoutNotify(!_currClip.Empty() && JukeBox::ClipName(_currClip) == name);
            }
        }
    }
    if (SceneObject* shown = notice.Get()) shown->SetActive(false);
    LockPlayer(true);
}

void JukeBoxUI::Pick(bool pick) {
    // A toggle going off is no choice.
    if (!pick) return;
    const EventSystem* events = EventSystem::Current();
    const SceneObject* selected = events ? events->Selected() : nullptr;
    // The focus is on the toggle, a direct child of the entry, so the clip name is on its parent.
    const SceneObject* entry = selected ? selected->Parent() : nullptr;
    if (!entry) return;
    _clipName = entry->Name();
    // _currClip stays as it was, which is what makes this a trial.
    if (JukeBox* box = _box.Get()) box->Play(_clipName);
}

void JukeBoxUI::Select() {
    // Without the level's music there is nothing to buy.
    if (!_bgSoundSource) return;
    // Nothing was tried, or the clip tried is the one that was already playing, so nothing is
    // charged.
    if (Playing() == _currClip) return;
    GameManager* game = GameManager::Instance();
    // At a price of 5, a player with 5 points buys and is left with 0; one with 4 gets the notice.
    if (game && game->Points() >= kClipPrice) {
        game->SetPoints(game->Points() - kClipPrice);
        // Must come before Close, which would otherwise put the old music back.
        _currClip = Playing();
        _clipsPlayed.push_back(_clipName);
        std::string joined;
        // Written as "Calm,Night", the form Initialize splits again. Names cut from a
        // comma-separated list hold no comma themselves, so the split is exact.
        for (const std::string& clip : _clipsPlayed) joined += (joined.empty() ? "" : ",") + clip;
        Prefs().SetString(kClipsPlayedKey, joined);
        if (const JukeBox* box = _box.Get())
            Prefs().SetString(kCurrPlayingKey, std::string(JukeBox::ClipName(box->Current())));
        Prefs().Save();
        Close();
        return;
    }
    if (SceneObject* shown = notice.Get()) {
        if (auto* fade = shown->GetComponent<UIPanelFade>()) fade->FadeIn();
        Start(HideNotice(), "HideNotice");
    }
}

Routine JukeBoxUI::HideNotice() {
    // The notice object is looked up again after the wait, as it may be gone by then.
    co_await Seconds(noticeDoruation);
    if (SceneObject* shown = notice.Get()) {
        if (auto* fade = shown->GetComponent<UIPanelFade>()) fade->FadeOut();
    }
}

void JukeBoxUI::Close() {
    // The source is touched only when its clip differs, so music that was kept or never changed
    // plays on without a restart.
    if (AudioSource* source = _bgSoundSource.Get(); source && !(source->Clip() == _currClip)) {
        source->Stop();
        source->SetClip(_currClip);
        source->SetTime(0);
        source->Play();
    }
    LockPlayer(false);
    Object().SetActive(false);
}

void JukeBoxUI::SetText(const std::string& name, const std::string& v) {
    // A label whose child or text component is not found is ignored.
    SceneObject* child = Object().FindChild(name);
    Text* text = child ? child->GetComponentInChildren<Text>(true) : nullptr;
    if (text) text->SetText(v);
}

bool JukeBoxUI::CheckVailable(std::string_view clipName) const {
    const JukeBox* box = _box.Get();
    if (box && box->Offers(clipName)) return true;
    return std::ranges::find(_clipsPlayed, clipName) != _clipsPlayed.end();
}

void JukeBoxUI::LockPlayer(bool lock) {
    // With lockPlayer off, or without an object tagged "Player", neither locking nor unlocking
    // does anything.
    SceneObject* player = lockPlayer ? Engine::Current().FindWithTag("Player") : nullptr;
    if (!player) return;
    GameManager* game = GameManager::Instance();
    if (InputManager* input = InputManager::Instance()) input->ForbidInput = lock;
    if (game && lock) game->FreezeCharacter();
    // No earlier state is remembered: unlocking allows movement and enables the controller
    // whatever they were before the panel opened.
    if (game && !lock) game->CanMove = true;
    if (auto* controller = player->GetComponent<QuilloController>()) controller->SetEnabled(!lock);
}

}  // namespace sl
