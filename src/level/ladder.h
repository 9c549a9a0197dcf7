#pragma once
/// A ladder trigger on an object tagged "Ladder", and the trigger at its top. Climbing itself is
/// the character's; the ladder tells the character when it is on it, pins it to the centre line,
/// hands it over to the platform at the top, and for a ladder that carries the character holds it
/// at the bottom point and doubles the camera's orbit step.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace sl {

class BoxCollider;
class CharacterBehavior;
class Collider;
class QuilloController;
class Renderer;
class TouchOrbit;
template <class T>
class TypeInfo;

class Ladder : public Component {
public:
    /// Looking along the ladder beyond this, it cannot be grabbed.
    static constexpr float kViewAlignment = 0.8f;
    /// A character this far above the platform's top cannot grab the ladder.
    static constexpr float kAbovePlatform = 0.1f;

    static void Describe(TypeInfo<Ladder>& type);

    /// The platform at the ladder's top; standing on it ends climbing.
    Ref<SceneObject> ladderPlatform;
    /// A direct child: the character is placed at it.
    Ref<SceneObject> ladderBottomPoint;
    bool attachPlayer = false;
    bool onlyChangeHeight = false;
    bool disallowMoveUp = false;
    /// Frames with a physics step but no new stay contact after which the contact counts as lost.
    int stayFrameCounter = 2;
    /// Orbit turning speed while the character hangs on an attaching ladder.
    float touchOrbitSpeed = 180.0f;

    /// The ladder's own box.
    Collider* GetCollider() const;
    void ResetStayCounter();

protected:
    void OnWake() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;
    void OnFixedStep() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    struct Climber {
        CharacterBehavior* behavior = nullptr;
        QuilloController* controller = nullptr;
    };
    /// The player's proxy with its character, or nothing.
    static Climber Recognise(const Collider& other);
    bool OnItsPlatform(const QuilloController& controller) const;
    float ViewAlignment() const;
    /// Puts the climber on the centre line, height kept.
    void PinToCentre(QuilloController& controller) const;
    void TopOut(CharacterBehavior& behavior, QuilloController& controller) const;
    /// Releases the climber; without `other`, the remembered contact is used.
    void Leave(Collider* other);
    void HandOver();
    void WatchLostContact();
    void SwitchTrigger();
    void DoubleOrbitStep();
    void FindOrbit();
    void JoinOrbit();
    void LeaveOrbit();

    Ref<BoxCollider> boxCollider_;
    Ref<Renderer> renderer_;
    Ref<Renderer> rendererPlatform_;
    bool onPlatform_ = false;
    Ref<CharacterBehavior> playerBehavior_;
    Ref<QuilloController> playerController_;
    Ref<Collider> collider_;
    int triggerStayCounter_ = 0;
    int triggerStayCounterReference_ = -1;
    int triggerStayFrameCounter_ = 0;
    bool updateTriggerStayCounter_ = true;
    bool enableCollider_ = true;
    Ref<TouchOrbit> orbit_;
    Ref<TouchOrbit> joinedOrbit_;
    float orbitSpeedOrg_ = 0.0f;
    /// This ladder switched the double orbit step on, so it switches it off.
    bool holdsDoubleRotate_ = false;
    /// A physics step ran since the last frame step: only such frames count as lost contact.
    bool fixedStepRan_ = false;
};

class LadderTop : public Component {
public:
    static void Describe(TypeInfo<LadderTop>& type);

    bool StopUpward = false;

    /// The ladder of the parent object.
    Ladder* GetLadder() const;

protected:
    void OnWake() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    Ref<Ladder> ladder_;
};

}  // namespace sl
