#pragma once
/// The cup: a movable walker that catches falling water drops through the projection. Each drop
/// adds its apparent volume, against the cup's apparent size, to the fill amount; at 1 the cup is
/// full: a floating object inside rises free, an effect shows, the full triggers fire and the
/// child "WaterFullDialogue" appears. A full cup that touches a "Friendly" object waters it and
/// switches itself off, which empties it. With `SavePlayerPrefs` it keeps its place, fullness,
/// mass and scale in the store.

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Collider;
class CupHandle;
class MassModifier;
class PseudoPerspective;
class QuilloController;
class Renderer;
class Rigidbody;
class SceneObject;
class UiImage;
template <class T>
class TypeInfo;

class WaterContainer : public Component {
public:
    /// A drop or cup nearer than this beyond the near plane is not measured.
    static constexpr float kNearMargin = 0.5f;
    /// Lid angles about local z.
    static constexpr float kCoverOpenAngle = 0.0f;
    static constexpr float kCoverClosedAngle = 90.0f;

    static void Describe(TypeInfo<WaterContainer>& type);

    /// Rises inside the cup as it fills and floats free when it is full; used only with
    /// `FloatingStart` and `FloatingEnd`.
    Ref<SceneObject> FloatingObject;
    Ref<SceneObject> FloatingStart;
    Ref<SceneObject> FloatingEnd;
    /// The first handle; level data calls it "Handle" (every engine object has `Handle()`).
    Ref<CupHandle> HandleObject;
    Ref<CupHandle> HandleOtherSide;
    Ref<SceneObject> Cover;
    /// Copied at the cup when it becomes full.
    Ref<SceneObject> Effect;
    std::vector<Ref<SceneObject>> triggersWhenFull;
    std::vector<Ref<SceneObject>> triggersWhenWatering;
    /// The fill bar; its parent object shows and hides with it.
    Ref<UiImage> FullProgressBar;
    bool SavePlayerPrefs = false;

    float Amount() const { return amountTotal_; }

    /// Makes the cup a walker of its own again, or takes it out of the walkers while carried.
    void EnableCollision(bool enable);
    void Full();
    void Watering(Collider& collider);
    bool OpenCover();
    void CloseCover();
    /// Writes the four cup keys and saves the store.
    void OnLevelPrefsSave();
    /// Deletes the four cup keys.
    void OnLevelPrefsClear();
    /// Answers "OnChrEnter": counts a water drop that landed in the cup.
    void OnChrEnter(Ref<QuilloController> walker);

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnApplicationQuit() override;

private:
    bool HasFloating() const;
    void SetUpFloating();
    void Restore();
    void ShowProgress(bool show);
    void Listen(bool on);
    /// The drop's apparent volume against the cup's apparent size; negative when not measurable.
    float DropShare(QuilloController& drop) const;

    float amountTotal_ = 0.0f;
    Ref<Rigidbody> rb_;
    Ref<MassModifier> massModifier_;
    bool coverOpened_ = false;
    Ref<Renderer> renderer_;
    Ref<SceneObject> fullDialogueTm_;
    Ref<QuilloController> cc_;
    Ref<PseudoPerspective> pp_;
};

}  // namespace sl
