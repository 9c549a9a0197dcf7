// A level's frame of projection: thousands of projection objects in view of the volume, a tenth
// of them taking ten other walkers, while the player walks by keyboard and the camera follows.
// The level is a scene file over the shipped content, loaded and run as the game runs it; fixed
// steps (contacts with the volume) are included; nothing is drawn.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "app/game_setup.h"
#include "bench_results.h"
#include "core/level_manager.h"
#include "perspective/pseudo_perspective.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/files.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"

namespace sl::bench {
namespace {

constexpr int kWalkers = 10;
constexpr int kAcceptingShare = 10;  // one object in ten takes other walkers
constexpr int kColumns = 40;
constexpr int kHeightBands = 7;
constexpr float kSpacing = 3;
/// Depth of the nearest row from the camera, which the rig keeps this far behind the player and
/// this high.
constexpr float kNearestDepth = 30;
constexpr float kCameraDistance = 20;
constexpr float kCameraHeight = 1;
/// Columns spread over this much of the view's width, each side, leaving room for the camera's
/// sideways follow of the walk.
constexpr float kHalfWidthTan = 0.2f;
/// The block fills the upper part of the view, so its proxies at the walkers' depths pass over
/// their heads rather than burying them.
constexpr float kLowestAngleTan = 0.12f;
constexpr float kAngleStepTan = 0.018f;
constexpr float kCullingDistance = 400;
constexpr int kWarmUpFrames = 150;
constexpr int kFramesPerWalk = 60;
constexpr float kWalkerSpeed = 3;
/// The player's walk spans at least this much, or the block has walled it in.
constexpr float kLeastWalk = 5;
constexpr double kFrameSeconds = 1.0 / 30.0;
constexpr const char* kScene = "ProjectionBench";

/// The scene: managers, the shipped camera rig, player and checkpoint, a ground, the walkers and
/// the block of projection objects.
std::string SceneText(int objects) {
    std::string text = R"({"version": 1, "objects": [
  {"name": "GameManager", "components": [{"type": "GameManager", "InLevelRunning": true}]},
  {"name": "Input", "components": [{"type": "InputManager"}]},
)";
    text += fmt::format(
        R"(  {{"name": "Level", "components": [{{"type": "LevelManager", "PlayerCharacter": "Player",
    "CullingFarDistance": {0}, "IntroFadeDuration": 0, "SpawnPlayerDelayAfterFade": 0,
    "LevelBounds": {{"center": [0, 0, 100], "size": [1000, 200, 1000]}}}}]}},
  {{"name": "Player", "template": "Player", "position": [0, 0, 0]}},
  {{"name": "Main Camera", "template": "CameraRig", "position": [0, 1, -{1}]}},
  {{"name": "CheckPoints", "children": [{{"name": "CheckPoint_0", "template": "CheckPoint",
    "position": [0, 0, 0], "components": [{{"type": "CheckPoint", "Index": 0, "cameraDir": [0, 0, 1],
    "cullingFarDistance": {0}}}]}}]}},
  {{"name": "Ground", "template": "Platform", "position": [0, -0.5, 4], "scale": [80, 1, 12]}},
)",
        kCullingDistance, kCameraDistance);
    for (int i = 0; i < kWalkers; ++i) {
        text += fmt::format(
            R"(  {{"name": "Walker{0}", "layer": "Enemies", "position": [{1}, 0.05, {2}], "components": [
    {{"type": "BoxCollider", "center": [0, 0.5, 0], "size": [0.8, 1, 0.8]}},
    {{"type": "Rigidbody", "isKinematic": true, "useGravity": false}},
    {{"type": "QuilloController", "PlatformMask": ["Platforms", "PlatformsProxy", "MovingPlatformsProxy"],
     "CheckBelowRayOffset": 0.5, "CheckBelowRayLength": 0.6}}]}},
)",
            i, float(i) * 3 - 15, 2 + float(i % 4));
    }
    for (int i = 0; i < objects; ++i) {
        const int column = i % kColumns, row = i / kColumns;
        const float depth = kNearestDepth + kSpacing * float(row) / 4;
        const float x = (float(column) / kColumns * 2 - 1) * kHalfWidthTan * depth;
        const float y = kCameraHeight + depth * (kLowestAngleTan + kAngleStepTan * float(row % kHeightBands));
        const char* accepting =
            i % kAcceptingShare == 0
                ? R"(, "components": [{"type": "PseudoPerspective", "OnlyPlayer": false}])"
                : "";
        text += fmt::format(R"(  {{"name": "Ledge", "template": "Platform", "position": [{}, {}, {}], )"
                            R"("scale": [2, 1, 2]{}}}{})",
                            x, y, depth - kCameraDistance, accepting, i + 1 < objects ? ",\n" : "\n");
    }
    text += "]}\n";
    return text;
}

/// A copy of the shipped content with the bench's scene added, and a user folder, both removed
/// at the end.
class ScratchContent {
public:
    explicit ScratchContent(int objects) {
        std::random_device seed;
        root_ = std::filesystem::temp_directory_path() / fmt::format("sightline-bench-{:x}", seed());
        std::filesystem::create_directories(root_ / "user");
        std::filesystem::copy(SL_CONTENT_DIR, Content(), std::filesystem::copy_options::recursive);
        WriteFileAtomic(Content() / "Scenes" / (std::string(kScene) + ".json"), SceneText(objects));
    }
    ~ScratchContent() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchContent(const ScratchContent&) = delete;
    ScratchContent& operator=(const ScratchContent&) = delete;

    std::filesystem::path Content() const { return root_ / "content"; }
    std::filesystem::path User() const { return root_ / "user"; }

private:
    std::filesystem::path root_;
};

struct Level {
    ScratchContent files;
    std::unique_ptr<Game> game;
    int frame = 0;
    int heldKey = 0;
    /// How far apart the player has been seen, along its walk.
    float lowestX = 0, highestX = 0;
    std::vector<Ref<QuilloController>> walkers;

    explicit Level(int objects) : files(objects) {
        GameOptions options;
        options.contentDir = files.Content();
        options.userDir = files.User();
        options.scene = kScene;
        options.sound = AudioOutput::Loopback;
        game = CreateEngine(options);
        if (!game) return;
        GetEngine().Scenes().LoadScene(kScene);
        GetEngine().RunFrame(kFrameSeconds);
        // Without drawing the volume never asks the walkers to show themselves, which is what
        // makes them monsters in a level. Their controllers have given them numbered names.
        for (SceneObject* object : GetEngine().AllObjects(false)) {
            auto* controller = object->GetComponent<QuilloController>();
            if (!controller || !object->Name().starts_with("Walker")) continue;
            PseudoPerspective::AddMonster(object);
            walkers.emplace_back(controller);
        }
    }
    ~Level() {
        if (game) game->Quit(kFrameSeconds);
    }

    Engine& GetEngine() { return game->GetEngine(); }

    /// The player walks by keyboard, turning every two seconds; the walkers pace the other way.
    /// The first walk is half as long, so the walk stays centred on the start.
    void Frame() {
        auto* input = GetEngine().System<InputSystem>();
        const int phase = frame + kFramesPerWalk / 2;
        const bool left = (phase / kFramesPerWalk) % 2 != 0;
        if (frame == 0 || phase % kFramesPerWalk == 0) {
            if (heldKey) input->Push(InputEvent::Key(InputEvent::Kind::KeyUp, heldKey));
            heldKey = *KeyCodeOf(left ? "Left" : "Right");
            input->Push(InputEvent::Key(InputEvent::Kind::KeyDown, heldKey));
        }
        const float pace = left ? kWalkerSpeed : -kWalkerSpeed;
        for (const Ref<QuilloController>& walker : walkers) {
            if (walker) walker->SetHorizontalForce(pace);
        }
        ++frame;
        GetEngine().RunFrame(kFrameSeconds);
        if (const LevelManager* manager = LevelManager::Instance(); manager && manager->Player()) {
            const float x = manager->Player()->GetTransform().Position().x;
            lowestX = std::min(lowestX, x);
            highestX = std::max(highestX, x);
        }
    }
};

void Projection_Frame(benchmark::State& state) {
    Level level(int(state.range(0)));
    if (!level.game) {
        state.SkipWithError("the game did not set up");
        Failures().push_back("projection bench: the game did not set up");
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) level.Frame();
    long allocations = 0;
    for (auto _ : state) {
        const long before = Allocations();
        level.Frame();
        allocations += Allocations() - before;
    }
    int visible = 0, acceptingVisible = 0;
    for (const auto& [object, pp] : *PseudoPerspective::sPseudoPerspectiveDict)
        visible += pp && pp->Visible() ? 1 : 0;
    for (const Ref<PseudoPerspective>& pp : *PseudoPerspective::sPseudoPerspectives)
        acceptingVisible += pp && pp->Visible() ? 1 : 0;
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
    state.counters["visible"] = visible;
    state.counters["accepting visible"] = acceptingVisible;
    const auto objects = state.range(0);
    if (visible < objects * 9 / 10 || acceptingVisible * kAcceptingShare < objects * 9 / 10)
        Failures().push_back("projection bench: objects meant to be in view are not");
    if (level.highestX - level.lowestX < kLeastWalk)
        Failures().push_back("projection bench: the player does not walk");
    if (level.walkers.size() != std::size_t(kWalkers))
        Failures().push_back("projection bench: the walkers are not all walking");
    const LevelManager* manager = LevelManager::Instance();
    if (!manager || !manager->IsActiveAndEnabled() || !manager->LevelStarted() || !manager->Player())
        Failures().push_back("projection bench: the level manager is not running its level");
    if (allocations > 0)
        Failures().push_back("the projection frame allocates: " + std::to_string(allocations) + " over " +
                             std::to_string(state.iterations()) + " frames");
}

BENCHMARK(Projection_Frame)->Name("Projection/Frame")->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sl::bench
