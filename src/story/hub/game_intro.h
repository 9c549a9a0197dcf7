#pragma once
/// Turns the office into the first moments of a freshly loaded level of a hub game. When the level
/// of `LevelId` loads under the hub with no level in progress, the level is kept dark and inactive
/// (cameras, GUI, title card, level manager) while the office plays. Once scene data enables the
/// intro a timetable follows: black, the level's title logo, the GUI back with the office closed,
/// the level manager handed to the title card, and the level's cameras back.

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class Camera;
class Scene;
class SceneObject;
enum class LoadMode;

class GameIntro final : public Component {
public:
    /// Seconds from the intro's start; a negative time skips that step.
    float CameraMoveDelay = 10;
    float ShowStartLogoDelay = 11;
    float RetoreMainCameraDelay = 12;
    float LevelManagerActivateDelay = 17;
    float RetoreCullingCameraDelay = 18;
    int LevelId = 0;

    /// The fader's black comes at once.
    static constexpr float kBlackFadeSeconds = 0.001f;
    /// Frames between the GUI's return and the office closing.
    static constexpr int kCloseOfficeFrames = 2;

    static void Describe(TypeInfo<GameIntro>& type);

    /// A level of this intro has been darkened and waits for the intro.
    bool Armed() const { return bool(mainCameraObject_); }

private:
    void OnWake() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Unsubscribe();
    void OnSceneLoaded(Scene& scene, LoadMode mode);
    bool AppliesTo(const Scene& scene) const;
    void DarkenLevel(Camera& main);

    Ref<Camera> mainCamera_;
    Ref<SceneObject> mainCameraObject_;
    Ref<SceneObject> cullingCamera_;
    Event<Scene&, LoadMode>::Id sceneLoadedId_ = 0;
};

}  // namespace sl
