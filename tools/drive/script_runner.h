#pragma once
/// Plays a drive script on a set-up game, frame by frame on a virtual clock.

#include <ostream>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/scene/clock.h"
#include "probe.h"
#include "script.h"

namespace sl {
class Game;
}  // namespace sl

namespace sl::drive {

class ScriptRunner {
public:
    /// Frames last 1 / this many seconds when the game asks for no rate.
    static constexpr int kDefaultFrameRate = 30;
    /// Local time when play begins, so that runs repeat; `clock` moves it.
    static constexpr LocalDateTime kStartDate{2000, 1, 1, 12, 0, 0};
    /// Longer than any scripted moment holds the player.
    static constexpr double kLockedSeconds = 90.0;

    /// `label` names the script in messages; results go to `out`. Sets the local time to kStartDate.
    ScriptRunner(Game& game, std::string label, std::ostream& out);

    /// Plays the commands in order. A failed expect is reported and play goes on; a failed until,
    /// a line found bad while playing, or the game quitting on its own ends play. Returns the exit
    /// status: 0, 1 for a failed expect, until or lookup, 2 for a bad line.
    int Run(const std::vector<Command>& commands);

    /// One frame of the target frame rate's length.
    void Step();
    /// The length of a frame at the game's target frame rate.
    static double FrameSeconds();

private:
    void Execute(const Command& command);
    void Fail(const Command& command, const std::string& message);
    void Report(const Command& command, const Fault& fault);
    /// Whether the condition holds now; else `failure` tells why, empty when the line was bad.
    bool Check(const Command& command, const Condition& condition, std::string& failure);
    void Press(Press press, InputEvent down, InputEvent up);
    /// A real pointer press and release at the widget's place.
    void PressAt(const Command& command, const drive::Click& click);
    /// Random keys, pauses, restarts and restores for `monkey.frames` frames. Play stops at the
    /// first fault: a logged error, a position that is not finite, or the player left locked
    /// (input forbidden or the character held, not paused) for kLockedSeconds.
    void PlayMonkey(const Command& command, const drive::Monkey& monkey);

    Game& game_;
    InputSystem& input_;
    Probe probe_;
    std::string label_;
    std::ostream& out_;
    int status_ = 0;
    bool stopped_ = false;
};

/// Lines this run cannot play, each with the reason: screenshots need --picture.
std::vector<ScriptError> UnplayableLines(const std::vector<Command>& commands, bool picture);

}  // namespace sl::drive
