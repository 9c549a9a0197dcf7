#pragma once
/// A trigger volume of wind. It pushes the one character it holds through forces on the
/// character's controller, and a balloon whose wind part stays inside it; it can weaken an upward
/// wind with height, scale its push by the player's depth against the zone's, forgets an occupant
/// whose stay contacts stop coming, and bends a particle system that shows the air.

#include <vector>

#include "mechanisms/wind/wind_settings.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Balloon;
class BoxCollider;
class Collider;
class QuilloController;
class Renderer;
class SceneObject;
struct Particle;
template <class T>
class TypeInfo;

class CustomWindZone : public Component, public WindSettings {
public:
    /// Above this a wind counts as blowing straight up.
    static constexpr float kUpwardWind = 0.9f;
    /// The camera looks across the wind while |forward · wind| stays at or below this.
    static constexpr float kAcrossView = 0.1f;
    /// Half height of the footing box of a non-player character.
    static constexpr float kFootingHalfHeight = 0.1f;

    CustomWindZone();
    ~CustomWindZone() override;
    static void Describe(TypeInfo<CustomWindZone>& type);

    /// `f` scaled by the player's depth against the zone's; `f` unchanged without perspective.
    float CalcPerspectiveForce(float f);
    void ResetStayCounter();
    /// The push per update on `chr`: the force step, scaled by depth and, in an updraft, by the
    /// height of its feet in the zone.
    float CharacterForce(const QuilloController& chr);
    /// The character held now, or none.
    QuilloController* HeldCharacter() const;

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnStep() override;
    void OnFixedStep() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    enum class Contact { Enter, Stay };

    void updateInternal();
    void PushCharacter();
    void WatchLostContact();
    /// Ends the contact of `collider`; with none, of the last accepted collider.
    void triggerExit(Collider* collider);
    void UpdateParticles();
    void InitializeIfNeeded();
    SceneObject* GetPlayer();

    /// True when the collider is a balloon's wind part this zone blows (and it was handled).
    bool FloatingContact(Collider& other, Contact contact);
    void CharacterContact(Collider& other, Contact contact);
    /// The balloon of a wind part that passes the camera test; none otherwise.
    Balloon* FloatingBalloon(const Collider& other) const;
    bool IsFloatingPart(const Collider& other) const;
    /// The controller behind a character proxy that passes the layer, name and camera tests.
    QuilloController* CharacterOf(const Collider& other) const;
    bool HasFooting(const Collider& other, const QuilloController& controller) const;
    bool LooksAcross(Vec3 axis) const;
    bool BlowsUp() const;
    void Hold(QuilloController& controller, Collider& collider);
    void Release();

    Ref<BoxCollider> collider_;
    Ref<Collider> colliderFloating_;
    int triggerStayCounter_ = 0;
    int triggerStayCounterReference_ = -1;
    int triggerStayFrameCounter_ = 0;
    std::vector<Particle> particles_;
    float force_ = 0;
    Ref<SceneObject> player_;
    Ref<Renderer> renderer_;
    Ref<QuilloController> chr_;
    /// A physics step ran since the last frame update: only such frames count as lost contact.
    bool fixedStepRan_ = false;
};

}  // namespace sl
