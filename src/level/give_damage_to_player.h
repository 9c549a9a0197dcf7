#pragma once
/// A hazard volume: the player's proxy entering it is thrown up and killed a moment later. For
/// the next few seconds the proxies pass through everything on the hazard's layer, so one hit
/// kills once.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

namespace sl {

class Collider;
class LevelManager;
class TouchOrbit;
template <class T>
class TypeInfo;

class GiveDamageToPlayer : public Component {
public:
    /// Seen this much side-on, the hazard is flat on screen.
    static constexpr float kSideOn = 0.9f;
    static constexpr float kKillDelay = 0.5f;
    /// Contacts rest this long after a respawn message.
    static constexpr float kRespawnPause = 1.0f;

    static void Describe(TypeInfo<GiveDamageToPlayer>& type);

    /// Its y is the upward speed given on contact.
    Vec2 DamageForce{10.0f, 10.0f};
    bool IgonoreRight = true;
    /// Seconds after the kill during which the proxies ignore the hazard's layer.
    float IgnoreCollisionDuration = 4.0f;

    /// Answers "Respawn": contacts stop counting for a second.
    void Respawn();
    /// Waits, kills the player, and lets the two layers meet again; ends early when the level goes.
    static Routine KillPlayer(Ref<LevelManager> level, int proxyLayer, int hazardLayer, float ignoreDuration);

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Routine PauseContacts();
    bool SideOnMiss(const Collider& other) const;

    bool updateEnable_ = true;
    Ref<TouchOrbit> orbit_;
    Ref<Collider> collder_;
};

}  // namespace sl
