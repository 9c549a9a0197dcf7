#pragma once
/// The level's one placeable mirror. Placed on a mount or in front of the player, it moves the
/// reflected collider root (tag "CollidersMirrored") to the mirror image of the level's model root
/// (tag "Models"), so the character can walk the reflection where it is seen through the mirror.
/// When the camera passes behind it the world flips: the player standing in the reflection swaps
/// the two roots, otherwise only the mirror turns round. A mirror with a slide range moves along
/// its facing with the keys W and S.

#include <utility>

#include "platform/audio/audio_clip.h"
#include "platform/math/plane.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class AudioSource;
class CharacterBehavior;
class Camera;
class Collider;
class QuilloController;
class Renderer;
class SceneObject;
class SoundEmitter;

class Mirror : public Component {
public:
    /// Presence mode; only `EMODE_None` does anything (it parks the mirror far away).
    enum eMode : int { EMODE_None = -1, EMODE_All = 0, EMode_Special = 1, EMode_Normal = 2 };
    /// How the reflection camera turns round when the mirror does.
    enum eOrientation : int { EORIENTATION_Vertical = 0, EORIENTATION_Horizontal = 1 };

    /// Where an unplaced mirror and its reflected root wait, out of the level.
    static constexpr Vec3 kParkedPosition{2000, 2000, 2000};
    /// Where `EMODE_None` sends the mirror.
    static constexpr Vec3 kModeNonePosition{20000, 20000, 20000};
    /// The object's name while placed; other code tests for it.
    static constexpr std::string_view kPlacedName = "Mirror_Placed";
    static constexpr std::string_view kUnplacedName = "Mirror";
    /// Normal components this close to 0 or to ±1 snap there before the axis test.
    static constexpr float kSnapZero = 0.01f;
    static constexpr float kSnapOne = 0.99f;
    /// A placement along the view stops this short of what it hits.
    static constexpr float kPlaceShortOfHit = 0.05f;
    /// A "FacingTarget" closer than this to the mirror gives no facing: the forward axis does.
    static constexpr float kMinFacingDistance = 1e-6f;

    /// The level's mirror: set whenever a mirror is enabled, never cleared while it lives.
    static Mirror* Instance();
    /// The instance when it is active and enabled, else none: only then do mirror-world rules apply.
    static Mirror* Active();

    static Event<>& onMirrorBeforeFlip();
    static Event<>& onMirrorFlipped();
    /// With the sign vector applied to the reflected root's scale.
    static Event<Vec3>& onMirrorPlacingAxisAligned();
    static Event<>& onMirrorPlacingNoneAxisAligned();
    static Event<>& onMirrorPlaced();

    AudioClip PlaceSfx;
    AudioClip PassSfx;
    Ref<SoundEmitter> FlipSfx;
    LayerMask RaycastMask;
    Vec3 RayStartOffset{0, 0.1f, 0};
    float RayLength = 10;
    bool UseBoxCast = true;
    eMode Mode = EMODE_All;
    eOrientation Orientation = EORIENTATION_Vertical;
    /// The mirror stays where the level put it: never parked, parented or moved by placement.
    bool FixedPosition = false;
    /// Slide range (minimum, maximum) along the forward axis; (0, 0) does not slide.
    Vec2 TranslateRange{0, 0};
    /// Units per second.
    float TranslateSpeed = 0.5f;

    Ref<SceneObject> ModelsRootGo;
    Ref<SceneObject> CollidersMirroredRootGo;
    /// The reflecting surface's collider: the controller casts from the camera against it to tell
    /// whether a reflected collider is seen through the mirror.
    Ref<Collider> ColliderMirror;

    /// Unit vector from the mirror to "FacingTarget" (its forward axis without one): the front.
    Vec3 Normal() const;
    /// Through the mirror, facing `Normal()`.
    Plane MirrorPlane() const;

    /// True from a placement (or flip) to the end of that frame. Setting true restores the
    /// projection's clipped mirror-world colliders.
    bool JustPlaced() const { return justPlaced_; }
    void SetJustPlaced(bool placed);
    bool JustFlipped() const { return justFlipped_; }
    void SetJustFlipped(bool flipped);
    bool IsPlaced() const;

    /// Activates the mirror and, one frame later, mounts it on `mount` or, with none, puts it along
    /// the view in front of the player. Runs on the game manager's object, so deactivating the
    /// mirror meanwhile does not stop it.
    void Placing(Ref<SceneObject> mount);
    void SwitchMode(eMode mode);
    /// Plays the placing sound.
    void ResetMirrorCamVectors();
    /// Player with "Default" and "MirrorPlacer" collides, with "MirroredCollider" not.
    void ResetNextModelsSwitchTarget();
    /// Moves the reflected root to the mirror image of the model root.
    void SetupMirrorWorld();
    /// One flip; at most one per frame. `onlyMirror` turns just the mirror round.
    void Flip(bool onlyMirror);

    /// Called once the reflection camera has been posed at the main camera's mirror image. The pose
    /// sets its rotation afresh and keeps its handedness, which alone would undo half of the last
    /// reversal: the next check would reverse it again and its culling volume would swap sides
    /// every frame. So the pose gets the frame a reversal aims at: the culling camera looking at
    /// the mirror's front, its volume reaching behind the reflection camera into the mirror world.
    void FitMirrorCamToPose();

    /// The matrix mirroring points through `plane` (normal xyz, distance w).
    static void CalculateReflectionMatrix(Mat4& matrix, Vec4 plane);

    float TranslationNow() const { return translationNow_; }
    Transform* MirrorCam() const;
    Camera* MirrorCamCulling() const;

    static void Describe(TypeInfo<Mirror>& type);

protected:
    void OnWake() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnStep() override;
    void OnFixedStep() override;

private:
    static Routine PlacingRoutine(Ref<Mirror> self, Ref<SceneObject> mount, bool withMount);
    Routine OneFrameFlag(bool Mirror::*flag);
    void FindPlayer();
    void MountOn(SceneObject& mount);
    /// False when no player is known yet: then nothing is placed.
    bool PlaceAlongView();
    void ScaleCullingCamera();
    void Slide();
    /// The reflection camera's check: turns it round when the culling camera looks away.
    void CheckMirrorCamFacing();
    /// The culling camera looks away from "FacingTarget".
    bool CullingLooksAway() const;
    void SwapScene();
    void ReverseMirrorCam();
    void Park();
    void PlaySfx(const AudioClip& clip);

    int frameId_ = 0;
    Ref<SceneObject> mirrorCam_;
    Ref<Camera> mirrorCamCulling_;
    float mirrorCamCullingSizeOrg_ = 0;
    float mirrorCamCullingZOrg_ = 0;
    float scaleOrg_ = 0;
    Ref<SceneObject> facingTarget_;
    Ref<SceneObject> mirrorFlip_;
    Vec3 camPosPrevFrame_{0};
    Ref<AudioSource> audio_;
    Ref<SceneObject> player_;
    Ref<CharacterBehavior> playerBehavior_;
    Ref<QuilloController> playerController_;
    Ref<Renderer> renderer_;
    bool justPlaced_ = false;
    bool justFlipped_ = false;
    float translationNow_ = -1;
};

template <>
struct EnumNames<Mirror::eMode> {
    static constexpr std::pair<std::string_view, Mirror::eMode> kNames[] = {
        {"EMODE_None", Mirror::EMODE_None},
        {"EMODE_All", Mirror::EMODE_All},
        {"EMode_Special", Mirror::EMode_Special},
        {"EMode_Normal", Mirror::EMode_Normal}};
};

template <>
struct EnumNames<Mirror::eOrientation> {
    static constexpr std::pair<std::string_view, Mirror::eOrientation> kNames[] = {
        {"EORIENTATION_Vertical", Mirror::EORIENTATION_Vertical},
        {"EORIENTATION_Horizontal", Mirror::EORIENTATION_Horizontal}};
};

}  // namespace sl
