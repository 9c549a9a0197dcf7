/*
 * Cues are child objects of two groups under the tagged music object, and the preferences refer to
 * them by name. `PlayBgMusic` finds the groups and keeps them in members; `PauseBgMusic` and
 * `ResumeBgMusic` look up their cues there and do nothing while the music group is unset. Music
 * changes go through the sound manager, whereas ambience cues are activated directly.
 */
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/sound/sound_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/engine.h"
#include "platform/storage/log.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

// The level's music set-up: every cue silenced, then the one saved with the level restored.

namespace sl {
namespace {

constexpr std::string_view kMusicTag = "Music";
constexpr std::string_view kBgSoundTag = "BgSound";
constexpr std::string_view kMusicGroup = "Main";
constexpr std::string_view kAmbienceGroup = "Ambience";
constexpr std::string_view kPauseCue = "Pause";
constexpr std::string_view kCheckPointIdKey = "CheckPointId";
constexpr std::string_view kMusicKey = "CurrBgMusic";
constexpr std::string_view kMusicVolumeKey = "CurrBgMusicVolume";

struct AmbienceKeys {
    std::string_view cue;
    std::string_view volume;
};
// The order matters: entry 0 belongs to `ambience0` and entry 1 to `ambience1`. `PlayBgMusic`
// indexes its channel array by this table's size, so both must grow together.
constexpr AmbienceKeys kAmbienceKeys[] = {{"CurrBgAmbience0", "CurrBgAmbience0Volume"},
                                          {"CurrBgAmbience1", "CurrBgAmbience1Volume"}};

// Without a game manager the answer is false, so stored music is still restored.
bool SkipsRestore() {
    const GameManager* game = GameManager::Instance();
    return game && game->DeletePlayerPrefs;
}

void DeactivateChildren(SceneObject& group) {
    for (std::size_t i = 0; i < group.ChildCount(); ++i) group.Child(i).SetActive(false);
}

/// The group's child named by the stored key, when the key holds a name.
SceneObject* StoredCue(SceneObject* group, std::string_view key) {
    if (!group || !Prefs().HasKey(key)) return nullptr;
    const std::string name = Prefs().GetString(key);
    if (name.empty()) return nullptr;
    // A direct child only: a stored name is never a path.
    for (std::size_t i = 0; i < group->ChildCount(); ++i) {
        // If two children share the name, the first one wins.
        if (group->Child(i).Name() == name) return &group->Child(i);
    }
    return nullptr;
}

/// A stored volume of 0 or more; a negative one is ignored.
void ApplyStoredVolume(AudioSource* source, std::string_view key) {
    if (!source || !Prefs().HasKey(key)) return;
    const float volume = Prefs().GetFloat(key, -1);
    if (volume >= 0) source->SetVolume(volume);
}

}  // namespace

void LevelManager::PlayBgMusic() {
    // One group found is enough to stop later searches. The silencing is part of the search, so a
    // repeated call does not turn off cues that are already active.
    if (!bgMusicTm && !bgAmbienceTm) {
        if (SceneObject* music = Engine::Current().FindWithTag(kMusicTag)) {
            bgMusicTm = music->FindChild(kMusicGroup);
            bgAmbienceTm = music->FindChild(kAmbienceGroup);
            if (!bgMusicTm || !bgAmbienceTm) {
                log::Warn("{}: the music object lacks its \"Main\" or \"Ambience\" group", music->Path());
            }
            if (SceneObject* group = bgMusicTm.Get()) DeactivateChildren(*group);
            if (SceneObject* group = bgAmbienceTm.Get()) DeactivateChildren(*group);
        }
    }
    if (!bgSound) {
        SceneObject* tagged = Engine::Current().FindWithTag(kBgSoundTag);
        bgSound = tagged ? tagged->GetComponent<AudioSource>() : nullptr;
        // Without a sound source the method ends here, so neither the restore nor `ReInitialize`
        // runs.
        if (!bgSound) return;
    }
    SceneObject& soundObject = bgSound->Object();
    // The first two children are the ambience channels. With fewer than two, both members keep
    // what they held.
    if (soundObject.ChildCount() > 1) {
        ambience0 = soundObject.Child(0).GetComponent<AudioSource>();
        ambience1 = soundObject.Child(1).GetComponent<AudioSource>();
    }
    if (!SkipsRestore()) {
        if (Prefs().HasKey(kCheckPointIdKey)) soundObject.SetActive(true);
        if (Prefs().HasKey(kMusicKey)) {
            SoundManager* sound = SoundManager::Instance();
            if (SceneObject* cue = StoredCue(bgMusicTm.Get(), kMusicKey); cue && sound)
                sound->SetBgMusic(cue);
            // Applied even when the stored name matches no cue.
            ApplyStoredVolume(bgSound.Get(), kMusicVolumeKey);
        }
        const Ref<AudioSource> channels[] = {ambience0, ambience1};
        for (std::size_t i = 0; i < std::size(kAmbienceKeys); ++i) {
            if (!Prefs().HasKey(kAmbienceKeys[i].cue)) continue;
            if (SceneObject* cue = StoredCue(bgAmbienceTm.Get(), kAmbienceKeys[i].cue)) cue->SetActive(true);
            ApplyStoredVolume(channels[i].Get(), kAmbienceKeys[i].volume);
        }
    }
    // Comes last so that it runs with the restored cues and volumes in place; it also runs when
    // the restore was skipped.
    if (SoundManager* sound = SoundManager::Instance()) sound->ReInitialize();
}

void LevelManager::PauseBgMusic() {
    SceneObject* group = bgMusicTm.Get();
    SoundManager* sound = SoundManager::Instance();
    if (!group || !sound) return;
    if (SceneObject* pause = group->FindChild(kPauseCue)) sound->SetBgMusic(pause);
}

// Returns to the cue the preferences name at this moment, not to one remembered by `PauseBgMusic`.
// If the key is missing or matches no child, the current music is left alone.
void LevelManager::ResumeBgMusic() {
    if (SkipsRestore()) return;
    SoundManager* sound = SoundManager::Instance();
    SceneObject* cue = StoredCue(bgMusicTm.Get(), kMusicKey);
    if (cue && sound) sound->SetBgMusic(cue);
}

}  // namespace sl
