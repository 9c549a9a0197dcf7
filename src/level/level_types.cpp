/*
 * Ties the level component classes to the names they are registered under, in one function that
 * fills the registry it is given. The work is a flat run of Add calls with no conditions and no
 * state kept here. Calling Add needs full definitions, so the many includes stay in this source
 * file, while the header only forward-declares TypeRegistry and stays light for its callers.
 */
#include "level/level_types.h"

#include "level/activator_manager.h"
#include "level/bonus_block.h"
#include "level/boss_fight_timer.h"
#include "level/bullet_time.h"
#include "level/check_point.h"
#include "level/check_point_direction.h"
#include "level/check_point_manual.h"
#include "level/check_point_setter.h"
#include "level/coin.h"
#include "level/coin_sprite.h"
#include "level/ending.h"
#include "level/enemy.h"
#include "level/flip_character.h"
#include "level/game_over.h"
#include "level/give_damage_to_player.h"
#include "level/give_food.h"
#include "level/grip.h"
#include "level/health.h"
#include "level/helmet_activation.h"
#include "level/jump_forbid_zone.h"
#include "level/jump_zone.h"
#include "level/ladder.h"
#include "level/level_win.h"
#include "level/level_zone.h"
#include "level/living_zone.h"
#include "level/lock_player.h"
#include "level/lock_rotation.h"
#include "level/loud_speaker.h"
#include "level/mass_modifier.h"
#include "level/move_dir_switcher.h"
#include "level/movement_force_zone.h"
#include "level/movement_stopper.h"
#include "level/object_spawner.h"
#include "level/particle_attractor.h"
#include "level/player_bounds.h"
#include "level/restart_chapter.h"
#include "level/restore_location.h"
#include "level/section.h"
#include "level/sprite_trail.h"
#include "level/stompable.h"
#include "level/switch.h"
#include "level/switch_material.h"
#include "level/teleport.h"
#include "level/time_counter.h"
#include "level/time_modifier.h"
#include "level/trigger.h"
#include "level/turn_player.h"
#include "level/uncle_jump.h"
#include "level/unlock_player_zone.h"
#include "level/user_operation.h"
#include "platform/scene/type_info.h"

namespace sl {

// Each class appears twice, as template argument and as string, and the two are spelled alike
// throughout. The compiler checks only the first, so a renamed class keeps its old string until
// that is changed by hand. A new component needs its header above and one line here, under a name
// not yet in the list.
void RegisterLevelTypes(TypeRegistry& registry) {
    registry.Add<BonusBlock>("BonusBlock");
    registry.Add<BossFightTimer>("BossFightTimer");
    registry.Add<BulletTime>("BulletTime");
    registry.Add<LoudSpeaker>("LoudSpeaker");
    registry.Add<ActivatorManager>("ActivatorManager");
    registry.Add<CheckPoint>("CheckPoint");
    registry.Add<CheckPointDirection>("CheckPointDirection");
    registry.Add<CheckPointManual>("CheckPointManual");
    registry.Add<CheckPointSetter>("CheckPointSetter");
    registry.Add<Coin>("Coin");
    registry.Add<CoinSprite>("CoinSprite");
    // CoinProxy has no include of its own name above; the same holds for EnemyPortal, LadderTop
    // and SwitchController. Removing an include because its namesake is gone can therefore break
    // another entry.
    registry.Add<CoinProxy>("CoinProxy");
    registry.Add<ParticleAttractor>("ParticleAttractor");
    registry.Add<SpriteTrail>("SpriteTrail");
    registry.Add<Ending>("Ending");
    registry.Add<Enemy>("Enemy");
    registry.Add<EnemyPortal>("EnemyPortal");
    registry.Add<GameOver>("GameOver");
    registry.Add<GiveDamageToPlayer>("GiveDamageToPlayer");
    registry.Add<Grip>("Grip");
    registry.Add<Health>("Health");
    registry.Add<HelmetActivation>("HelmetActivation");
    // Ladder and LadderTop both come from ladder.h but are separate components, so each needs its
    // own entry. Registering one does not cover the other.
    registry.Add<Ladder>("Ladder");
    registry.Add<LadderTop>("LadderTop");
    registry.Add<LevelWin>("LevelWin");
    registry.Add<LevelZone>("LevelZone");
    registry.Add<LivingZone>("LivingZone");
    registry.Add<MassModifier>("MassModifier");
    registry.Add<ObjectSpawner>("ObjectSpawner");
    registry.Add<PlayerBounds>("PlayerBounds");
    registry.Add<RestartChapter>("RestartChapter");
    registry.Add<RestoreLocation>("RestoreLocation");
    registry.Add<Section>("Section");
    registry.Add<Stompable>("Stompable");
    registry.Add<Switch>("Switch");
    // A separate class from Switch, with its own entry despite the shared prefix.
    registry.Add<SwitchController>("SwitchController");
    registry.Add<SwitchMaterial>("SwitchMaterial");
    registry.Add<Teleport>("Teleport");
    registry.Add<TimeCounter>("TimeCounter");
    registry.Add<TimeModifier>("TimeModifier");
    registry.Add<Trigger>("Trigger");
    registry.Add<UserOperation>("UserOperation");
    registry.Add<JumpForbidZone>("JumpForbidZone");
    registry.Add<JumpZone>("JumpZone");
    registry.Add<MovementForceZone>("MovementForceZone");
    registry.Add<MovementStopper>("MovementStopper");
    registry.Add<MoveDirSwitcher>("MoveDirSwitcher");
    registry.Add<LockPlayer>("LockPlayer");
    registry.Add<LockRotation>("LockRotation");
    registry.Add<UnlockPlayerZone>("UnlockPlayerZone");
    registry.Add<TurnPlayer>("TurnPlayer");
    registry.Add<FlipCharacter>("FlipCharacter");
    registry.Add<GiveFood>("GiveFood");
    registry.Add<UncleJump>("UncleJump");
}

}  // namespace sl
