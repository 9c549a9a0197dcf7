/*
 * Pairs the player component types with the string names they are registered under, filling the
 * registry the caller passes in.
 */
#include "player/player_types.h"

#include "platform/scene/type_info.h"
#include "player/button_activated_zone.h"
#include "player/character_abilities.h"
#include "player/character_behavior.h"
#include "player/footsteps.h"
#include "player/input_manager.h"
#include "player/keep_rotation.h"
#include "player/quillo_controller.h"
#include "player/surface_modifier.h"
#include "player/touch/player_movement.h"
#include "player/touch/qv_touch_axis.h"
#include "player/touch/qv_touch_button.h"
#include "player/touch/qv_touch_joystick.h"
#include "player/touch/qv_touch_pad.h"

namespace sl {

// The names are written out by hand, so renaming a class leaves its registered name as it was
// until the string is edited too. A new component type needs its header included above and its own
// Add line here. Nothing guards against a second call, which would repeat each Add on the same
// registry.
void RegisterPlayerTypes(TypeRegistry& registry) {
    registry.Add<CharacterBehavior>("CharacterBehavior");
    registry.Add<InputManager>("InputManager");
    registry.Add<ButtonActivatedZone>("ButtonActivatedZone");
    registry.Add<CameraController>("CameraController");
    registry.Add<CharacterJetpack>("CharacterJetpack");
    registry.Add<CharacterShoot>("CharacterShoot");
    registry.Add<CharacterMelee>("CharacterMelee");
    registry.Add<Footsteps>("Footsteps");
    registry.Add<KeepRotation>("KeepRotation");
    registry.Add<PlayerMovement>("PlayerMovement");
    registry.Add<QvTouchAxis>("QvTouchAxis");
    registry.Add<QvTouchButton>("QvTouchButton");
    registry.Add<QvTouchJoystick>("QvTouchJoystick");
    registry.Add<QvTouchPad>("QvTouchPad");
    registry.Add<QuilloController>("QuilloController");
    registry.Add<SurfaceModifier>("SurfaceModifier");
}

}  // namespace sl
