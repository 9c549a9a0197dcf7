/*
 * Reacts to proxies and triggers for enemies and portals. AddProxy puts a damage component on the
 * box named for the player. A portal looks at the parent of the collider that entered: the player
 * starts the delayed return of a hidden enemy, while a parent on the enemies layer is hidden if
 * its size fits.
 */
#include "level/enemy.h"

#include <cmath>

#include "level/give_damage_to_player.h"
#include "platform/physics/collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kPlayerProxyName = "Player";
constexpr std::string_view kEnemiesLayer = "Enemies";
}  // namespace

void Enemy::Describe(TypeInfo<Enemy>& type) {
    type.Field("DamageForce", &Enemy::DamageForce).Operation("AddProxy", &Enemy::AddProxy);
}

void Enemy::AddProxy(Ref<SceneObject> proxyGo) {
    SceneObject* proxy = proxyGo.Get();
    if (!proxy || proxy->Name() != kPlayerProxyName) return;
    GiveDamageToPlayer& damage = proxy->AddComponent<GiveDamageToPlayer>();
    damage.DamageForce = DamageForce;
}

void EnemyPortal::Describe(TypeInfo<EnemyPortal>& type) {
    type.Field("Enemy", &EnemyPortal::Enemy)
        .Field("RespawnDelay", &EnemyPortal::RespawnDelay)
        .Operation("HideEnemy", &EnemyPortal::HideEnemy);
}

void EnemyPortal::HideEnemy(Ref<SceneObject> go) {
    if (SceneObject* object = go.Get()) object->SetActive(false);
}

Routine EnemyPortal::SpawnEnemy() {
    co_await Seconds(RespawnDelay);
    // Read after the wait, as the enemy may be gone by then; it is made active before it gets the
    // message.
    SceneObject* enemy = Enemy.Get();
    if (!enemy) co_return;
    enemy->SetActive(true);
    enemy->SendMessage("Respawn");
}

void EnemyPortal::OnTriggerEnter(Collider& other) {
    SceneObject* parent = other.Object().Parent();
    if (!parent) return;
    if (parent->CompareTag(kPlayerTag)) {
        SceneObject* enemy = Enemy.Get();
        // An enemy that is still active is left alone.
        if (enemy && !enemy->ActiveSelf()) Start(SpawnEnemy());
        return;
    }
    // At a portal y scale of 1, an enemy of 1.0005 is swallowed and one of 1.002 is not.
    if (parent->Layer() != Engine::Current().Layers().Index(kEnemiesLayer)) return;
    // Only enemies of the portal's own size fit through it.
    if (std::abs(parent->GetTransform().LocalScale().y - GetTransform().LocalScale().y) < kScaleMatch)
        HideEnemy(Ref<SceneObject>(parent));
}

}  // namespace sl
