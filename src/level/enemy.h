#pragma once
/// Enemies and the portals that swallow them. An enemy turns the player's proxy box on its own
/// projection into a hazard, so touching it on screen kills; a portal hides enemies of its size
/// walking in and brings its own enemy back a little after the player passes.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_object.h"

namespace sl {

class Collider;
template <class T>
class TypeInfo;

class Enemy : public Component {
public:
    static void Describe(TypeInfo<Enemy>& type);

    /// Handed to the hazards made on the player's proxies.
    Vec2 DamageForce{10.0f, 10.0f};

    /// Answers "AddProxy": the player's proxy box becomes a hazard.
    void AddProxy(Ref<SceneObject> proxyGo);
};

class EnemyPortal : public Component {
public:
    /// Scale heights closer than this count as the portal's size.
    static constexpr float kScaleMatch = 0.001f;

    static void Describe(TypeInfo<EnemyPortal>& type);

    /// The enemy this portal brings back; none: it only swallows.
    Ref<SceneObject> Enemy;
    float RespawnDelay = 1.0f;

    void HideEnemy(Ref<SceneObject> go);
    Routine SpawnEnemy();

protected:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace sl
