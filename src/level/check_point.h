#pragma once
/// A respawn point that carries the camera set-up of its stretch of level. Spawning here puts
/// the camera into that set-up, places the player, switches the listed objects and tells every
/// respawn listener on them. Camera zones write into the current checkpoint unless it is fixed.

#include <array>
#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_object.h"

namespace sl {

class CharacterBehavior;
class IPlayerRespawnListener;
class QuilloController;
class SceneObject;
template <class T>
class TypeInfo;

class CheckPoint : public Component {
public:
    static constexpr int kLayerCount = 32;
    /// A camera nearer than this to its goal is left in place.
    static constexpr float kCameraMoveTolerance = 0.001f;
    static constexpr float kMinFogLength = 0.01f;

    static void Describe(TypeInfo<CheckPoint>& type);

    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    float cameraNearPlane = 0.01f;
    float cameraFarPlane = 30.0f;
    /// 0 or below leaves the camera's far plane alone.
    float realFarPlane = -1.0f;
    Vec3 cameraDir{0.0f, 0.0f, 1.0f};
    float cameraDistance = 20.0f;
    float cullingFarDistance = 32.0f;
    /// Fog start and end in either order; (0, 0) keeps the current fog length.
    Vec2 fogRange{0.0f, 0.0f};
    bool cameraOrtho = false;
    float orthoSize = 7.0f;
    Vec2 cameraOffsetPitch{1.0f, 1.0f};
    Vec2 cameraFollowDelay{0.075f, 0.1f};
    bool allowTouchOrbit = true;
    float touchOrbitDamping = 120.0f;
    std::vector<Ref<SceneObject>> listenerObjects;
    std::vector<Ref<SceneObject>> activateObjects;
    std::vector<Ref<SceneObject>> deActivateObjects;
    bool fixedPosition = false;
    float fallingDownDelay = 0.25f;
    float playerOrientation = 0.0f;
    bool flipPlayer = false;
    /// Makes this the level's test start point.
    bool debug = false;
    /// Per-layer cull distances; a negative entry gives that layer `cameraFarPlane`.
    std::vector<float> extraLayerDistances = std::vector<float>(kLayerCount, -1.0f);

    /// Puts the main camera into this checkpoint's set-up.
    void PrepareCamera();
    virtual void PlayerHitCheckPoint() {}
    virtual Routine PlayerHitCheckPointCo(bool bonus);
    virtual void PlayerLeftCheckPoint() {}
    /// Full spawn: places the player, switches the listed objects, calls the listeners.
    virtual void SpawnPlayer(CharacterBehavior* player);
    /// The spawn without switching objects or calling listeners.
    virtual void ResetPlayerPosition(CharacterBehavior* player);
    virtual void AssignObjectToCheckPoint(IPlayerRespawnListener* listener);
    /// Lands the spawned player and gives input back; ends by raising the level's respawn event.
    static Routine OnPlayerSpawned(Ref<CheckPoint> self, Ref<CharacterBehavior> player);

    const std::vector<Ref<Component>>& Listeners() const { return listeners_; }

protected:
    void OnWake() override;

private:
    void PlacePlayer(CharacterBehavior& player);
    void SetUpFollow();
    void StartLanding(CharacterBehavior& player);
    void FinishLanding(QuilloController& controller);
    void ApplyFog() const;
    float OrbitDamping() const;

    int index_ = -1;
    std::vector<Ref<Component>> listeners_;
};

}  // namespace sl
