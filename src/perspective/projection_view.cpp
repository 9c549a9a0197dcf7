/*
 * Finds the main camera, the goal pose and the level manager without a search on each call. Each
 * getter hands its slot a test for the kept object and a search to run when the test fails. The
 * getters can return null, so callers must check.
 */
#include "perspective/projection_view.h"

#include <cstdint>

#include "core/level_manager.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/run_wide.h"
#include "platform/scene/scene_object.h"

namespace sl {
namespace {

/// A found object, kept while it stays usable. Searches walk tag lists or scenes and build
/// lists, so one that finds nothing is not repeated within its frame.
template <class T>
struct Found {
    Ref<T> ref;
    // Starts at -1 so that the first search is not held back.
    std::int64_t lastSearch = -1;

    template <class Usable, class Search>
    T* Get(Usable usable, Search search) {
        // The test runs on each call, so a kept camera that was disabled or retagged is dropped at
        // once.
        if (T* live = ref.Get(); live && usable(*live)) return live;
        const std::int64_t frame = Time::FrameCount();
        // An object found in frame 7 and lost later in frame 7 gives null until frame 8.
        if (lastSearch == frame) return nullptr;
        lastSearch = frame;
        ref = search();
        return ref.Get();
    }
};

struct FrameLookups {
    Found<Camera> main;
    Found<SceneObject> goal;
    Found<LevelManager> level;
};

RunWide<FrameLookups> sLookups;

}  // namespace

Camera* ProjectionView::MainCamera() {
    return sLookups->main.Get(
        [](const Camera& c) {
            return c.Enabled() && c.Object().ActiveInHierarchy() && c.Object().CompareTag("MainCamera");
        },
        [] { return Camera::Main(); });
}

SceneObject* ProjectionView::GoalPose() {
    return sLookups->goal.Get(
        [](const SceneObject& o) { return o.ActiveInHierarchy() && o.CompareTag("FollowTargetProxy"); },
        [] { return Engine::Exists() ? Engine::Current().FindWithTag("FollowTargetProxy") : nullptr; });
}

LevelManager* ProjectionView::Level() {
    // Any live manager will do, so the test accepts it unseen.
    return sLookups->level.Get([](const LevelManager&) { return true; },
                               [] { return LevelManager::Instance(); });
}

}  // namespace sl
