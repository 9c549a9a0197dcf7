#pragma once
/// The keeper of the level's bounds. On the player it moves `LevelManager::LevelBounds` with the
/// player while it stands on something or holds a ladder: a box 20 wide and 20 high around it,
/// reaching from the camera to the culling far distance. On any body it removes or holds back a
/// body that falls below the bounds or whose picture drops below the screen.

#include <string_view>
#include <utility>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

class BoxCollider;
class CharacterBehavior;
class FollowTarget;
class QuilloController;
class Renderer;

class PlayerBounds : public Component {
public:
    enum class BoundsBehavior { Nothing = 0, Constrain = 1, Kill = 2 };

    /// The bound box's width and height.
    static constexpr float kBoundSize = 20.0f;

    static void Describe(TypeInfo<PlayerBounds>& type);

    /// What happens when the body leaves the level bounds downward.
    BoundsBehavior Below = BoundsBehavior::Nothing;
    /// Also tests the body's picture against the bottom of the screen.
    bool ScreenBounds = true;
    /// Viewport height (0 bottom, 1 top) below which the picture counts as gone.
    float ScreenBoundBelowThreshold = -0.1f;

    /// Puts the level bounds around the bound box; the character sends it when placed at a checkpoint.
    void OnRespawn();
    /// Kills or removes the body for `Kill`, then, for every behaviour, moves it to `constrainedPosition`.
    virtual void ApplyBoundsBehavior(BoundsBehavior behavior, Vec3 constrainedPosition);

    SceneObject* BoundBox() const { return boundTm_.Get(); }

protected:
    void OnWake() override;
    void OnStart() override;
    void OnStep() override;

private:
    bool Running() const;
    void SizeBoundBox();
    void MoveLevelBounds();

    Ref<CharacterBehavior> player_;
    Ref<QuilloController> playerController_;
    Ref<BoxCollider> boxCollider_;
    Ref<Renderer> renderer_;
    bool isPlayer_ = true;
    Ref<SceneObject> boundTm_;
    Ref<BoxCollider> boundCollider_;
    Ref<FollowTarget> ft_;
};

template <>
struct EnumNames<PlayerBounds::BoundsBehavior> {
    static constexpr std::pair<std::string_view, PlayerBounds::BoundsBehavior> kNames[] = {
        {"Nothing", PlayerBounds::BoundsBehavior::Nothing},
        {"Constrain", PlayerBounds::BoundsBehavior::Constrain},
        {"Kill", PlayerBounds::BoundsBehavior::Kill}};
};

}  // namespace sl
