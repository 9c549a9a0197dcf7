#pragma once
/// Turns an object continuously about its own axes, or about an axis through a pivot up to a
/// total angle. Holds still while the camera orbit turns; the level saves which ones are enabled.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class SceneObject;
class AmbientSound;
class TouchOrbit;

enum class RotationSpaceKind { Self, World };

template <>
struct EnumNames<RotationSpaceKind> {
    static constexpr std::pair<std::string_view, RotationSpaceKind> kNames[] = {
        {"Self", RotationSpaceKind::Self}, {"World", RotationSpaceKind::World}};
};

class AutoRotate final : public Component {
public:
    /// This component's own object when none.
    Ref<SceneObject> ObjectToRotate;
    /// Optional pivot: with one, the object turns around it.
    Ref<SceneObject> Target;
    RotationSpaceKind RotationSpace = RotationSpaceKind::Self;
    /// Degrees per second per axis (with a pivot: along its right, up and forward).
    Vec3 RotationSpeed{100, 0, 0};
    /// With a pivot: the total angle after which turning stops; 0 or less is no limit.
    float Angle = 0;
    /// The looping sound; the ambient sound on this object when none.
    Ref<AmbientSound> Sfx;
    /// Switch on and off with visibility.
    bool CheckVisibility = false;

    static void Describe(TypeInfo<AutoRotate>& type);

    /// The level object number, written by the level manager.
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    /// Angle turned so far (with a pivot and a limit).
    float TurnedAngle() const { return angle_; }
    bool UpdateEnabled() const { return updateEnable_; }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    void Hold() { updateEnable_ = false; }
    void Resume() { updateEnable_ = true; }

    int index_ = 0;
    bool updateEnable_ = true;
    Ref<TouchOrbit> orbit_;
    float angle_ = 0;
};

}  // namespace sl
