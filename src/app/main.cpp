// sightline: the game in a window.

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "app/game_setup.h"
#include "platform/audio/audio_system.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "platform/render/window.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/storage/log.h"
#include "platform/ui/text_input.h"
#include "platform/ui/ui_drawer.h"
#include "platform/ui/ui_system.h"

namespace {

constexpr int kFailed = 1;
constexpr int kBadOption = 2;
/// The frame rate when the game asks for none.
constexpr int kDefaultFrameRate = 60;
/// In the background the game keeps its state but need not redraw often.
constexpr int kBackgroundFrameRate = 10;

std::atomic<bool> gStopRequested{false};

extern "C" void RequestStop(int) {
    gStopRequested = true;
}

/// Paces frames by sleeping to each frame's planned start; a late frame moves the plan on
/// rather than rushing to catch up.
class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;

    /// Sleeps until the next frame is due at `fps`; returns the seconds since the previous call.
    double Wait(int fps) {
        auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        next_ += period;
        Clock::time_point now = Clock::now();
        if (next_ > now)
            std::this_thread::sleep_until(next_);
        else
            next_ = now;
        Clock::time_point woke = Clock::now();
        double elapsed = std::chrono::duration<double>(woke - last_).count();
        last_ = woke;
        return elapsed;
    }

private:
    Clock::time_point next_ = Clock::now();
    Clock::time_point last_ = Clock::now();
};

using SteadyClock = std::chrono::steady_clock;

/// Taken as the program's statics are made, before main.
const SteadyClock::time_point gProgramStart = SteadyClock::now();

long long MillisecondsSinceStart() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - gProgramStart).count();
}

/// Logs how long the start took: to the first frame shown, and to the first frame of the scene the
/// game opens with (after "Boot"), which is what a player waits for.
class StartTimes {
public:
    explicit StartTimes(std::string openingScene) : openingScene_(std::move(openingScene)) {}

    /// Call after each frame is shown.
    void Shown(sl::Engine& engine) {
        if (!first_) {
            first_ = true;
            sl::log::Info("first frame after {} ms", MillisecondsSinceStart());
        }
        const sl::Scene* scene = engine.Scenes().ActiveScene();
        if (!opened_ && scene && scene->Name() == openingScene_) {
            opened_ = true;
            sl::log::Info("\"{}\" first shown after {} ms", openingScene_, MillisecondsSinceStart());
        }
    }

private:
    std::string openingScene_;
    bool first_ = false;
    bool opened_ = false;
};

/// With no sound device the game mixes into the loopback device, which nobody hears; logs the
/// first frame that mixed a sound there, so a run without speakers can tell that it made one.
class FirstSound {
public:
    /// Call after each frame.
    void Mixed(sl::Engine& engine) {
        if (heard_) return;
        const sl::AudioSystem* audio = engine.System<sl::AudioSystem>();
        if (!audio || audio->Output() != sl::AudioOutput::Loopback) return;
        for (float sample : audio->LastFrameMix()) {
            if (std::abs(sample) > kAudible) {
                heard_ = true;
                sl::log::Info("first sound mixed after {} ms, on the loopback device",
                              MillisecondsSinceStart());
                return;
            }
        }
    }

private:
    /// Above the rounding noise of a mix of silent voices.
    static constexpr float kAudible = 1e-3f;
    bool heard_ = false;
};

int FrameRate(bool background) {
    if (background) return kBackgroundFrameRate;
    int fps = sl::Time::TargetFrameRate();
    return fps > 0 ? fps : kDefaultFrameRate;
}

/// The UI draws with the window's context, over what the cameras drew.
void GiveUiItsDrawer(sl::Engine& engine) {
    if (auto* ui = engine.System<sl::UiSystem>()) ui->SetDrawer(sl::MakeGlUiDrawer());
}

/// The window library falls back to drawing off screen when there is no display; a player would
/// see nothing, so the game asks for one unless a video driver was chosen on purpose.
bool HasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return true;
    }
    return false;
}

int Run(const sl::GameOptions& options, bool fullScreen) {
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    if (!HasDisplay()) {
        std::cerr << "sightline: no display (DISPLAY and WAYLAND_DISPLAY are not set)\n";
        return kFailed;
    }
    sl::WindowOptions windowOptions;
    windowOptions.fullScreen = fullScreen;
    std::string why;
    std::unique_ptr<sl::Window> window = sl::Window::Open(windowOptions, why);
    if (!window) {
        std::cerr << "sightline: " << why << '\n';
        return kFailed;
    }
    std::unique_ptr<sl::Game> game = sl::CreateEngine(options);
    if (!game) return kFailed;
    sl::Engine& engine = game->GetEngine();
    GiveUiItsDrawer(engine);
    auto& input = *engine.System<sl::InputSystem>();
    sl::SdlInput devices(input);
    devices.SetTextListener(sl::ReceiveText);
    window->SetEventListener([&](const void* event) { devices.Handle(event); });
    if (!game->LoadStartScene()) return kFailed;

    FrameLimiter limiter;
    StartTimes startTimes(options.scene);
    FirstSound firstSound;
    bool background = false;
    double frameSeconds = 1.0 / FrameRate(false);
    while (!gStopRequested) {
        sl::WindowEvents events = window->PumpEvents();
        if (events.quitRequested) break;
        if (events.minimisedChanged && events.minimised != background) {
            background = events.minimised;
            engine.SetApplicationPaused(background);
        }
        engine.RunFrame(frameSeconds);
        if (engine.HasQuit()) break;
        if (game->StartLoad()->Failed()) {
            sl::log::Error("the scene \"{}\" did not load", game->StartLoad()->SceneName());
            return kFailed;
        }
        window->Present();
        startTimes.Shown(engine);
        firstSound.Mixed(engine);
        frameSeconds = limiter.Wait(FrameRate(background));
    }
    sl::log::Info("quitting");
    game->Quit(frameSeconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Sightline, a puzzle platformer of perspective.", "sightline"};
    sl::GameOptions options;
    std::string content, userDir;
    bool fullScreen = false;
    app.add_option("--content", content, "The content folder");
    app.add_option("--user-dir", userDir, "The folder for preferences and saved games");
    app.add_option("--scene", options.scene, "The scene to open")->capture_default_str();
    app.add_flag("--fullscreen", fullScreen, "Start in full screen");
    app.set_version_flag("--version", std::string("sightline ") + SL_VERSION);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? 0 : kBadOption;
    }
    if (!content.empty()) options.contentDir = content;
    if (!userDir.empty()) options.userDir = userDir;
    options.picture = true;
    return Run(options, fullScreen);
}
