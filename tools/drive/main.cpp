// sightline-drive: plays the real game with no display from a script, as fast as it can.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "app/component_types.h"
#include "app/game_setup.h"
#include "platform/render/window.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/screen.h"
#include "platform/scene/type_info.h"
#include "platform/storage/files.h"
#include "platform/storage/log.h"
#include "platform/ui/ui_drawer.h"
#include "platform/ui/ui_system.h"
#include "script.h"
#include "script_runner.h"

namespace {

constexpr int kFailed = 1;
constexpr int kBadInput = 2;

constexpr std::string_view kScriptHelp = R"(Script commands, one a line ('#' starts a comment):
  wait FRAMES
  key down|up|tap NAME               pad down|up|tap BUTTON, pad axis AXIS VALUE
  touch down|move|up FINGER X Y
  print scene | print pref KEY | print TARGET FIELD
  expect SUBJECT OP VALUE            until SUBJECT OP VALUE within FRAMES
  set TARGET FIELD VALUE             call TARGET COMPONENT OPERATION [ARGUMENT]
  clock YYYY-MM-DDTHH:MM:SS          click TARGET, type TEXT, screenshot FILE
  include FILE                       (another script's lines, FILE beside this script)
  monkey FRAMES SEED                 random play; stops at an error, a non-finite position or a
                                     player locked for 90 s
TARGET is a path from a scene root or @Tag[/child]. FIELD is position, rotation or scale (relative
to the parent, as in scene files), active, or a component type and its field; .x .y .z pick parts.
OP is == != < or >; values are JSON. A failed expect goes on; a failed until ends the run.
Play runs on a virtual clock at the game's frame rate, from local time {:04}-{:02}-{:02}T{:02}:{:02}:{:02}.
Exit status: 0; 1 for a failed expect or until or a logged error; 2 for a bad script, option or content.)";

std::optional<std::string> ReadScript(const std::string& source) {
    if (source == "-") return std::string(std::istreambuf_iterator<char>(std::cin), {});
    std::optional<std::string> text = sl::ReadTextFile(source);
    if (!text) sl::log::Error("cannot read the script {}", source);
    return text;
}

int CheckContent(const sl::GameOptions& options) {
    std::unique_ptr<sl::Game> game = sl::CreateEngine(options);
    if (!game) return kBadInput;
    int errors = game->Content().CheckAll(game->GetEngine());
    if (errors > 0) {
        sl::log::Error("{} error(s) in {}", errors, game->Folders().Content().string());
        return kBadInput;
    }
    return sl::log::ErrorCount() > 0 ? kBadInput : 0;
}

/// Pictures are drawn off screen, in a window nobody sees, whatever display there is.
std::unique_ptr<sl::Window> OpenPicture(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    sl::WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.resizable = false;
    std::string why;
    std::unique_ptr<sl::Window> window = sl::Window::Open(options, why);
    if (!window) sl::log::Error("cannot draw pictures: {}", why);
    return window;
}

/// The UI draws with the window's context, over what the cameras drew.
void GiveUiItsDrawer(sl::Engine& engine) {
    if (auto* ui = engine.System<sl::UiSystem>()) ui->SetDrawer(sl::MakeGlUiDrawer());
}

/// The screen size a run plays at: "WIDTHxHEIGHT", each from 1 to 8192.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    constexpr int kLargest = 8192;
    int width = 0, height = 0;
    char x = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x')
        return std::nullopt;
    if (width < 1 || height < 1 || width > kLargest || height > kLargest) return std::nullopt;
    return std::pair{width, height};
}

int Play(const sl::GameOptions& options, const std::string& source, std::pair<int, int> size) {
    std::optional<std::string> text = ReadScript(source);
    if (!text) return kBadInput;
    const std::string label = source == "-" ? "script" : source;

    sl::RegisterComponentTypes(sl::TypeRegistry::Get());
    // Included scripts are found beside the one given, or from the working folder when read from stdin.
    const std::filesystem::path base =
        source == "-" ? std::filesystem::current_path() : std::filesystem::path(source).parent_path();
    auto include = [&base](const std::string& file) -> std::optional<std::string> {
        return sl::ReadTextFile(base / file);
    };
    sl::drive::ParsedScript script = sl::drive::ParseScript(*text, sl::TypeRegistry::Get(), include);
    std::vector<sl::drive::ScriptError> errors = script.errors;
    for (const auto& e : sl::drive::UnplayableLines(script.commands, options.picture)) errors.push_back(e);
    for (const auto& e : errors)
        sl::log::Error("{}:{}: {}", e.file.empty() ? label : e.file, e.line, e.message);
    if (!errors.empty()) return kBadInput;

    // The window goes last, after the engine's drawing.
    std::unique_ptr<sl::Window> window = options.picture ? OpenPicture(size.first, size.second) : nullptr;
    if (options.picture && !window) return kFailed;
    std::unique_ptr<sl::Game> game = sl::CreateEngine(options);
    if (!game) return kBadInput;
    if (window) GiveUiItsDrawer(game->GetEngine());
    if (!window) sl::Screen::SetSize(size.first, size.second);
    if (!game->LoadStartScene()) return kBadInput;
    sl::drive::ScriptRunner runner(*game, label, std::cout);
    runner.Step();
    if (!game->StartLoad()->IsDone() || game->StartLoad()->Failed()) {
        sl::log::Error("the scene \"{}\" did not load", game->StartLoad()->SceneName());
        return kBadInput;
    }

    int status = runner.Run(script.commands);
    game->Quit(sl::drive::ScriptRunner::FrameSeconds());
    std::cout.flush();
    if (status == 0 && sl::log::ErrorCount() > 0) status = kFailed;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Plays the game with no display from a script, as fast as it can.", "sightline-drive"};
    constexpr sl::LocalDateTime kStart = sl::drive::ScriptRunner::kStartDate;
    app.footer(fmt::format(kScriptHelp, kStart.year, kStart.month, kStart.day, kStart.hour, kStart.minute,
                           kStart.second));
    sl::GameOptions options;
    options.sound = sl::AudioOutput::Loopback;
    options.lockstepNetwork = true;
    std::string content, userDir, source;
    std::uint64_t seed = 0;
    bool check = false;
    app.add_option("--content", content, "The content folder");
    app.add_option("--user-dir", userDir, "The folder for preferences and saved games");
    app.add_option("--scene", options.scene, "The scene to open")->capture_default_str();
    CLI::Option* seedOption = app.add_option("--seed", seed, "Seed of the random numbers");
    app.add_flag("--picture", options.picture, "Draw pictures, for screenshots");
    std::string size = fmt::format("{}x{}", sl::Screen::kDefaultWidth, sl::Screen::kDefaultHeight);
    app.add_option("--size", size, "The screen size, WIDTHxHEIGHT")->capture_default_str();
    app.add_flag("--check", check, "Load every scene and template without waking them, in place of a script");
    app.add_option("SCRIPT", source, "The script file, or - for standard input");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? 0 : kBadInput;
    }
    if (check == !source.empty()) {
        std::cerr << "sightline-drive: give a SCRIPT or --check\n" << app.help();
        return kBadInput;
    }
    if (!content.empty()) options.contentDir = content;
    if (!userDir.empty()) options.userDir = userDir;
    if (*seedOption) options.seed = seed;
    const std::optional<std::pair<int, int>> screen = ParseSize(size);
    if (!screen) {
        std::cerr << "sightline-drive: --size wants WIDTHxHEIGHT, such as 1024x768, not " << size << "\n";
        return kBadInput;
    }
    return check ? CheckContent(options) : Play(options, source, *screen);
}
