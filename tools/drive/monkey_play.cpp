// Random play: keys held and let go, camera turns, jumps, pauses, restarts and restores, watched
// for the faults a player would meet.

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <string_view>

#include "app/game_setup.h"
#include "core/game_manager.h"
#include "platform/input/key_codes.h"
#include "platform/scene/engine.h"
#include "platform/storage/log.h"
#include "platform/ui/event_system.h"
#include "player/character_behavior.h"
#include "player/input_manager.h"
#include "script_runner.h"

namespace sl::drive {
namespace {

// Held keys move and climb; tapped ones jump, turn the camera and answer dialogues.
constexpr const char* kHeldKeys[] = {"Left", "Right", "Right", "Up", "Down"};
constexpr const char* kTappedKeys[] = {"Space", "Space", "E", "Q", "Return"};
// Chances per frame.
constexpr double kChangeHeld = 0.06;
constexpr double kTap = 0.05;
constexpr double kPause = 1.0 / 900;     // about every 30 s
constexpr double kRestart = 1.0 / 5400;  // about every 3 min
constexpr double kRestore = 1.0 / 5400;
// Every object's position is looked at this often; the player's every frame.
constexpr int kWholeSceneEvery = 30;

bool Finite(Vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

/// The focused control's name speaks of quitting ("QuitLevel", "Quit", ...).
bool FocusQuits() {
    const EventSystem* events = EventSystem::Current();
    const SceneObject* focused = events ? events->Selected() : nullptr;
    return focused && focused->Name().find("Quit") != std::string::npos;
}

bool PlayerLocked() {
    const InputManager* input = InputManager::Instance();
    const GameManager* game = GameManager::Instance();
    if (!input || (game && game->Paused())) return false;
    return input->ForbidInput || (game && !game->CanMove);
}

bool Dead(const SceneObject* player) {
    const CharacterBehavior* character = player ? player->GetComponent<CharacterBehavior>() : nullptr;
    return character && character->BehaviorState().IsDead;
}

/// What the monkey did, so that a long run shows it met what it was meant to.
struct Tally {
    int pauses = 0, restarts = 0, restores = 0, turns = 0, deaths = 0, frames = 0;
};

}  // namespace

void ScriptRunner::PlayMonkey(const Command& command, const drive::Monkey& monkey) {
    using Kind = InputEvent::Kind;
    std::mt19937 random(monkey.seed);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    auto pick = [&random](const auto& list) { return list[random() % std::size(list)]; };
    auto key = [this](const char* name, Kind kind) { input_.Push(InputEvent::Key(kind, *KeyCodeOf(name))); };
    auto tap = [&](const char* name) {
        // The monkey plays on: it never confirms a control that would end the game.
        if (std::string_view(name) == "Return" && FocusQuits()) return;
        key(name, Kind::KeyDown);
        key(name, Kind::KeyUp);
    };
    // Whether the control was there to be pressed.
    auto click = [&](const char* path) {
        std::optional<Target> target = ReadTarget(path);
        if (!target || !probe_.Find(*target)) return false;
        PressAt(command, drive::Click{*target});
        return true;
    };
    // Menus opened by the monkey are worked a few frames later, as a player would.
    std::deque<std::pair<int, std::function<void()>>> later;
    auto after = [&](int frames, int from, std::function<void()> step) {
        later.emplace_back(from + frames, step);
    };

    std::vector<const char*> held;
    const int errorsBefore = log::ErrorCount();
    int lockedFrames = 0;
    // Counted where they took effect, not where they were tried.
    Tally tally;
    bool wasDead = false;
    for (int frame = 0; frame < monkey.frames && !stopped_; ++frame) {
        if (later.empty()) {
            if (chance(random) < kChangeHeld) {
                const char* name = pick(kHeldKeys);
                auto at = std::find(held.begin(), held.end(), name);
                if (at == held.end()) {
                    key(name, Kind::KeyDown);
                    held.push_back(name);
                } else {
                    key(name, Kind::KeyUp);
                    held.erase(at);
                }
            }
            if (chance(random) < kTap) {
                const char* name = pick(kTappedKeys);
                tally.turns += (name[0] == 'Q' || name[0] == 'E') ? 1 : 0;
                tap(name);
            }
            const double menu = chance(random);
            const int wait = 20 + int(random() % 150);
            // A player lets go of the keys to work a menu; a held arrow would walk its focus.
            if (menu < kPause + kRestart + kRestore) {
                for (const char* name : held) key(name, Kind::KeyUp);
                held.clear();
            }
            if (menu < kPause) {
                tap("P");
                after(wait, frame, [&] {
                    const GameManager* game = GameManager::Instance();
                    tally.pauses += (game && game->Paused()) ? 1 : 0;
                    tap("Return");  // the pause screen opens on resume
                });
            } else if (menu < kPause + kRestart) {
                tap("P");
                after(10, frame, [&] { click("GUI/PauseScreen/OpenRestart"); });
                after(20, frame, [&] { tally.restarts += click("GUI/RestartPanel/Restart") ? 1 : 0; });
            } else if (menu < kPause + kRestart + kRestore) {
                tap("P");
                after(10, frame, [&] { click("GUI/PauseScreen/OpenRestore"); });
                after(20, frame, [&] { tally.restores += click("GUI/RestorePanel/Restore") ? 1 : 0; });
                after(20 + wait, frame, [&] { click("GUI/RestorePanel/Close"); });
            }
        }
        while (!later.empty() && later.front().first <= frame) {
            later.front().second();
            later.pop_front();
        }
        Step();
        tally.frames = frame + 1;
        if (stopped_) {
            // Nothing the monkey does should end the game: a quit cuts the run short unseen.
            Fail(command, fmt::format("the game quit in frame {} of random play", frame));
            break;
        }

        if (log::ErrorCount() > errorsBefore) {
            Fail(command, fmt::format("an error was logged in frame {} of random play", frame));
            stopped_ = true;
            break;
        }
        Engine& engine = game_.GetEngine();
        const SceneObject* player = engine.FindWithTag("Player");
        std::string bad;
        if (player && !Finite(player->GetTransform().Position())) bad = player->Name();
        if (bad.empty() && frame % kWholeSceneEvery == 0) {
            for (const SceneObject* o : engine.AllObjects(false)) {
                if (bad.empty() && !Finite(o->GetTransform().Position())) bad = o->Name();
            }
        }
        if (!bad.empty()) {
            Fail(command,
                 fmt::format("{} has a position that is not finite in frame {} of random play", bad, frame));
            stopped_ = true;
            break;
        }
        const bool dead = Dead(player);
        tally.deaths += (dead && !wasDead) ? 1 : 0;
        wasDead = dead;
        // Dead without a respawn, or gone from the scene, holds the player as surely as a lock.
        lockedFrames = (PlayerLocked() || dead || !player) ? lockedFrames + 1 : 0;
        if (lockedFrames * FrameSeconds() > kLockedSeconds) {
            Fail(command, fmt::format("the player has been locked, dead or missing for {} s in frame {} of "
                                      "random play",
                                      kLockedSeconds, frame));
            stopped_ = true;
            break;
        }
    }
    for (const char* name : held) key(name, Kind::KeyUp);
    if (!stopped_) Step();
    out_ << fmt::format(
        "monkey: {} frames of {:.4f} s, {} pauses, {} restarts, {} restores, {} turns, {} deaths\n",
        tally.frames, FrameSeconds(), tally.pauses, tally.restarts, tally.restores, tally.turns,
        tally.deaths);
}

}  // namespace sl::drive
