/*
 * On its sound trigger a cue sets its sound state, then may take over the level's background
 * music, and last settles the timer that brings in a following cue. The timer handle is run-wide
 * and not per cue, so one cue can cancel what another has scheduled. The countdown itself runs as
 * a routine on the game manager.
 */
#include "core/sound/xa_state.h"

#include <functional>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/sound/sound_manager.h"
#include "platform/scene/run_wide.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "story/office.h"

namespace sl {
namespace {

/// The one next-state timer all cues share: the latest started.
RunWide<RoutineHandle> nextStateTimer;

/// A stable 16-byte id of a sound name.
XaState::Guid NameGuid(std::string_view name) {
    // The two 64-bit hashes are laid out low byte first: byte 1 is the first hash shifted right by
    // 8, and byte 9 is the second hash shifted by 8. The "guid:" prefix makes the second hash
    // differ from the first for the same name.
    XaState::Guid guid{};
    const std::uint64_t halves[2] = {std::hash<std::string_view>{}(name),
                                     std::hash<std::string>{}(std::string("guid:") + std::string(name))};
    for (std::size_t i = 0; i < guid.size(); ++i) guid[i] = std::uint8_t(halves[i / 8] >> ((i % 8) * 8));
    return guid;
}

}  // namespace

void XaState::Describe(TypeInfo<XaState>& type) {
    type.Base<SoundTrigger>()
        .Field("data", &XaState::data)
        .Field("Delay", &XaState::Delay)
        .Field("NextStateGo", &XaState::NextStateGo);
}

// Group and value are hashed together, so the same value name in two groups gives two ids.
std::optional<XaState::Guid> XaState::valueGuid() const {
    if (data.Empty()) return std::nullopt;
    return NameGuid(data.group + "/" + data.value);
}

std::optional<XaState::Guid> XaState::groupGuid() const {
    if (data.Empty()) return std::nullopt;
    return NameGuid(data.group);
}

bool XaState::IsLevelMusicCue() const {
    const GameManager* game = GameManager::Instance();
    if (!SoundManager::Instance() || !game || !game->InLevelRunning) return false;
    // In the office hub the hub's own music rules.
    if (const Office* office = Office::Instance(); office && office->Object().ActiveInHierarchy())
        return false;
    // Only the direct parent's name counts; a cue nested deeper under the group is not level
    // music.
    const SceneObject* parent = Object().Parent();
    if (!parent || parent->Name() != kMusicGroup) return false;
    const LevelManager* level = LevelManager::Instance();
    return level && level->LevelStarted();
}

void XaState::HandleEvent(SceneObject&) {
    if (!data.Empty()) data.Set();
    if (IsLevelMusicCue()) {
        SoundManager::Instance()->SetBgMusic(&Object());
        // The pause cue does become the current music, but the stored name stays that of the cue
        // before it, so a restore does not bring back pause music.
        if (Object().Name() != kPauseCue) Prefs().SetString(kCurrentMusicKey, Object().Name());
    }
    GameManager* game = GameManager::Instance();
    // A delay of 0 also goes through the timer. A cue without a next one stops the pending timer
    // instead, so an earlier cue's follower does not cut in on it.
    if (Delay >= 0 && NextStateGo && game) {
        *nextStateTimer = game->Start(NextStateTimer(Delay, NextStateGo));
    } else if (*nextStateTimer && game) {
        game->StopRoutine(*nextStateTimer);
    }
}

// The next cue is passed in as a reference and looked up after the wait, because its object may be
// destroyed in the meantime.
Routine XaState::NextStateTimer(float delay, Ref<SceneObject> next) {
    co_await Seconds(delay);
    if (SceneObject* cue = next.Get()) {
        cue->SetActive(true);
    } else {
        log::Warn("a music cue's next cue is gone; nothing to start");
    }
    *nextStateTimer = {};
}

}  // namespace sl
