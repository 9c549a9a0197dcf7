/*
 * Plays parsed commands one after another on a live game. Run hands each command to Execute, which
 * picks a handler by the action's type: some queue input events, some read or change the game
 * through the probe, and waiting commands run frames through Step. Queued input needs a later
 * command that runs frames before the game can act on it. Problems go through Fail or Report,
 * which raise status_, the exit status, while stopped_ ends the frame loops and the command loop.
 */
#include "script_runner.h"

#include "app/game_setup.h"
#include "platform/render/screen_capture.h"
#include "platform/scene/engine.h"
#include "platform/storage/log.h"
#include "platform/ui/event_system.h"
#include "widget_point.h"

namespace sl::drive {
namespace {

// Inherits the call operator of each lambda it is built from, so std::visit can choose a handler
// by ordinary overload resolution.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
// Deduces the bases from the constructor arguments, since the types of lambdas cannot be written
// out.
template <class... F>
Overload(F...) -> Overload<F...>;

}  // namespace

// The engine must already own an input system, because its pointer is dereferenced while the
// members are initialised.
ScriptRunner::ScriptRunner(Game& game, std::string label, std::ostream& out)
    : game_(game),
      input_(*game.GetEngine().System<InputSystem>()),
      probe_(game.GetEngine(), game.Prefs()),
      label_(std::move(label)),
      out_(out) {
    Time::SetNow(kStartDate);
}

// Read anew for each frame, so a game that changes its target rate while playing changes the
// length of the next frame. A rate of 60 gives 1/60 s; zero or a negative rate falls back to 1/30
// s.
double ScriptRunner::FrameSeconds() {
    int fps = Time::TargetFrameRate();
    return 1.0 / (fps > 0 ? fps : kDefaultFrameRate);
}

// Does nothing once the engine has quit. The second test catches a quit made during this very
// frame and stops play; status_ is left alone, so quitting is not in itself a failure.
void ScriptRunner::Step() {
    Engine& engine = game_.GetEngine();
    if (engine.HasQuit()) return;
    engine.RunFrame(FrameSeconds());
    if (engine.HasQuit()) stopped_ = true;
}

// The command that sets stopped_ still finishes; those after it are skipped. Neither stopped_ nor
// status_ is reset here, so a second call carries on from the state the first one left.
int ScriptRunner::Run(const std::vector<Command>& commands) {
    for (const Command& command : commands) {
        if (stopped_) break;
        Execute(command);
    }
    return status_;
}

void ScriptRunner::Fail(const Command& command, const std::string& message) {
    log::Error("{}:{}: {}", command.file.empty() ? label_ : command.file, command.line, message);
    // Taking the larger value keeps a status of 2 from dropping back to 1.
    status_ = std::max(status_, 1);
}

// Logs through Fail first, then raises the status to 2 and ends play if the script itself is at
// fault. Other faults, such as a failed lookup, leave the status at 1 or more and play goes on.
void ScriptRunner::Report(const Command& command, const Fault& fault) {
    Fail(command, fault.message);
    if (fault.badScript) {
        status_ = 2;
        stopped_ = true;
    }
}

// Has three outcomes: true; false with a text in `failure` for the caller to report; or false with
// `failure` untouched, when the bad line has already been reported here.
bool ScriptRunner::Check(const Command& command, const Condition& condition, std::string& failure) {
    Fault fault;
    std::optional<Value> actual = probe_.Read(condition.subject, fault);
    if (!actual) {
        if (fault.badScript)
            Report(command, fault);
        else
            failure = fault.message;
        return false;
    }
    std::string why;
    if (Holds(*actual, condition.op, condition.expected, &why)) return true;
    failure = condition.subject.text + " is " + actual->ToJson();
    if (!why.empty()) failure += " (" + why + ")";
    return false;
}

void ScriptRunner::Press(drive::Press press, InputEvent down, InputEvent up) {
    // A tap passes both tests and queues press and release together; Down queues no release, so
    // the key stays held until a later Up.
    if (press != Press::Up) input_.Push(std::move(down));
    // A tap's release waits for the frame after its press in the input system itself.
    if (press != Press::Down) input_.Push(std::move(up));
}

// The point is worked out once, when the command runs, from where the widget is at that moment. A
// missing object or canvas fails the line, but play goes on.
void ScriptRunner::PressAt(const Command& command, const drive::Click& click) {
    SceneObject* object = probe_.Find(click.target);
    if (!object) return Fail(command, "no object " + click.target.text);
    std::optional<Vec2> at = ClickPoint(*object);
    if (!at) return Fail(command, click.target.text + " is on no canvas");
    using Kind = InputEvent::Kind;
    // The move comes first so that the pointer is already over the widget when the press arrives.
    input_.Push(InputEvent::Mouse(Kind::MouseMove, 0, *at));
    input_.Push(InputEvent::Mouse(Kind::MouseDown, 0, *at));
    input_.Push(InputEvent::Mouse(Kind::MouseUp, 0, *at));
}

void ScriptRunner::Execute(const Command& command) {
    using Kind = InputEvent::Kind;
    // Each type in Action needs a handler here: std::visit does not compile if one is missing.
    std::visit(Overload{
                   [&](const Wait& w) {
                       for (int i = 0; i < w.frames && !stopped_; ++i) Step();
                   },
                   [&](const KeyInput& k) {
                       Press(k.press, InputEvent::Key(Kind::KeyDown, k.code),
                             InputEvent::Key(Kind::KeyUp, k.code));
                   },
                   [&](const PadInput& p) {
                       Press(p.press, InputEvent::Button(Kind::ButtonDown, p.button),
                             InputEvent::Button(Kind::ButtonUp, p.button));
                   },
                   [&](const PadAxisInput& a) { input_.Push(InputEvent::AxisValue(a.axis, a.value)); },
                   [&](const TouchInput& t) {
                       Kind kind = t.phase == TouchInput::Phase::Down   ? Kind::TouchDown
                                   : t.phase == TouchInput::Phase::Move ? Kind::TouchMove
                                                                        : Kind::TouchUp;
                       input_.Push(InputEvent::Finger(kind, t.finger, t.position));
                   },
                   [&](const Print& p) {
                       Fault fault;
                       if (std::optional<Value> value = probe_.Read(p.what, fault))
                           out_ << value->ToJson() << '\n';
                       else
                           Report(command, fault);
                   },
                   [&](const Expect& e) {
                       std::string failure;
                       // An empty `failure` means Check has already reported a bad line, so
                       // reporting again would log it twice.
                       if (!Check(command, e.condition, failure) && !failure.empty())
                           Fail(command, "expect failed: " + failure);
                   },
                   [&](const Until& u) {
                       std::string failure;
                       // The condition is tested before each frame, so one that already holds
                       // costs no frames. With a limit of 2 the order is test, frame, test, frame,
                       // then the last test below.
                       for (int i = 0; i < u.frames && !stopped_; ++i) {
                           if (Check(command, u.condition, failure)) return;
                           // Check may have just stopped play over a bad line; no frame must run
                           // after that.
                           if (!stopped_) Step();
                       }
                       // Sees the effect of the last frame, and is the only test when the limit is
                       // 0. A status of 2 means the line was already reported.
                       if (status_ == 2 || Check(command, u.condition, failure)) return;
                       Fail(command, fmt::format("until failed within {} frames: {}", u.frames, failure));
                       stopped_ = true;
                   },
                   [&](const Set& s) {
                       if (auto fault = probe_.Write(s.target, s.field, s.value)) Report(command, *fault);
                   },
                   [&](const Call& c) {
                       if (auto fault = probe_.Call(c)) Report(command, *fault);
                   },
                   [&](const SetClock& c) { Time::SetNow(c.time); },
                   [&](const drive::Click& c) { PressAt(command, c); },
                   [&](const drive::Monkey& m) { PlayMonkey(command, m); },
                   [&](const TypeText& t) {
                       // Text goes straight to the current event system rather than through the
                       // input queue.
                       if (EventSystem* events = EventSystem::Current())
                           events->PushText(t.text);
                       else
                           Fail(command, "nothing takes typed text: the scene has no enabled event system");
                   },
                   // Shows what the last frame drew; refused before play without --picture.
                   [&](const Screenshot& s) {
                       if (!ScreenCapture::CaptureScreenshot(s.file))
                           Fail(command, "cannot write the screenshot " + s.file);
                   },
               },
               command.action);
    // Flushed after each command, so printed results are out before the next command starts.
    out_.flush();
}

std::vector<ScriptError> UnplayableLines(const std::vector<Command>& commands, bool picture) {
    std::vector<ScriptError> out;
    for (const Command& c : commands) {
        if (std::holds_alternative<Screenshot>(c.action) && !picture)
            out.push_back({c.file, c.line, "screenshot needs --picture"});
    }
    return out;
}

}  // namespace sl::drive
