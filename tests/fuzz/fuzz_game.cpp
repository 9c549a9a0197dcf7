/*
 * Keeps one game alive for the whole process and plays scenes in it for input after input. The
 * constructor fills a scratch folder named after the process id, so that parallel runs do not
 * share files, and creates the game over it. Targets clear the stored progress and write their
 * files before calling Play, because the scene is loaded at its start. Failed setup or writing
 * aborts, so a fuzzer reports it instead of running on without the input.
 */
#include "fuzz_game.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/scene/engine.h"
#include "platform/storage/files.h"
#include "platform/storage/log.h"
#include "platform/storage/pref_store.h"

namespace sl::fuzz {
namespace {

/// The game is never torn down, so its scratch folder goes when the process exits.
std::filesystem::path& ScratchRoot() {
    static std::filesystem::path root;
    return root;
}

void RemoveScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(ScratchRoot(), ignored);
}

}  // namespace

FuzzGame& FuzzGame::Get(const std::vector<std::string>& overlays) {
    static FuzzGame* game = new FuzzGame(overlays);  // lives to the end of the process
    return *game;
}

FuzzGame::FuzzGame(const std::vector<std::string>& overlays) {
    namespace fs = std::filesystem;
    root_ = fs::temp_directory_path() / fmt::format("sightline-fuzz-{}", ::getpid());
    content_ = root_ / "content";
    ScratchRoot() = root_;
    // Registered after ScratchRoot() has built its static path: exit handlers and static
    // destructors run in reverse order, so the path still exists when RemoveScratch uses it.
    std::atexit(RemoveScratch);
    fs::create_directories(root_ / "user");
    fs::copy(SL_CONTENT_DIR, content_, fs::copy_options::recursive);
    for (const std::string& overlay : overlays) {
        // Overlays go on after the shipped content and in list order, so a later folder replaces
        // files of the same name.
        fs::copy(fs::path(SL_SOURCE_DIR) / overlay, content_,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // What the game logs about a bad input is expected; the sanitizers report what matters.
    if (!std::getenv("SL_FUZZ_LOG")) log::SetLevel(log::Level::Error);
    GameOptions options;
    options.contentDir = content_;
    options.userDir = root_ / "user";
    options.sound = AudioOutput::Loopback;
    game_ = CreateEngine(options);
    if (!game_) std::abort();
}

void FuzzGame::WriteContent(const std::string& relative, std::string_view bytes) {
    const std::filesystem::path path = content_ / relative;
    if (!CreateFolders(path.parent_path()) || !WriteFileAtomic(path, bytes)) std::abort();
}

void FuzzGame::Play(const std::string& scene, int frames, int pressEvery, const char* heldKey) {
    Engine& engine = game_->GetEngine();
    engine.Scenes().LoadScene(scene);
    auto* input = engine.System<InputSystem>();
    const int key = *KeyCodeOf("Return");
    const int held = heldKey ? *KeyCodeOf(heldKey) : 0;
    if (held) input->Push(InputEvent::Key(InputEvent::Kind::KeyDown, held));
    for (int i = 0; i < frames; ++i) {
        // Frame 0 counts too: 420 frames with a press every 4 give 105 presses.
        if (pressEvery > 0 && i % pressEvery == 0) {
            input->Push(InputEvent::Key(InputEvent::Kind::KeyDown, key));
            input->Push(InputEvent::Key(InputEvent::Kind::KeyUp, key));
        }
        engine.RunFrame(kFrameSeconds);
    }
    // Released so that the next input does not begin with the key still held.
    if (held) input->Push(InputEvent::Key(InputEvent::Kind::KeyUp, held));
}

void FuzzGame::ForgetProgress() {
    game_->Prefs().DeleteAll();
}

}  // namespace sl::fuzz
