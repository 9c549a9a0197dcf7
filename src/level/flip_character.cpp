/*
 * Turns a character once after a delay. The component switches itself off on wake, so enabling it
 * later is what starts Flip on the game manager; Flip then finds the character and lets
 * FaceWantedWay decide whether a turn is needed.
 */
#include "level/flip_character.h"

#include <string_view>

#include "core/game_manager.h"
#include "platform/math/scalar.h"
#include "platform/math/vector_ops.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "player/character_behavior.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
}  // namespace

void FlipCharacter::Describe(TypeInfo<FlipCharacter>& type) {
    type.Field("Character", &FlipCharacter::Character)
        .Field("Facing", &FlipCharacter::Facing)
        .Field("FacingTarget", &FlipCharacter::FacingTarget)
        .Field("delay", &FlipCharacter::delay);
}

void FlipCharacter::OnWake() {
    SetEnabled(false);
}

void FlipCharacter::OnEnable() {
    if (GameManager* game = GameManager::Instance()) game->Start(Flip(Ref<FlipCharacter>(this)));
}

Routine FlipCharacter::Flip(Ref<FlipCharacter> self) {
    if (!self) co_return;
    if (self->delay > 0.0f) co_await Seconds(self->delay);
    // The level may be gone by now.
    if (!self) co_return;
    if (CharacterBehavior* character = self->TakeCharacter()) self->FaceWantedWay(*character);
}

CharacterBehavior* FlipCharacter::TakeCharacter() {
    // The found player is kept in Character, so the tag search is not repeated while it lives; the
    // result is null without a player.
    if (!Character) {
        SceneObject* player = Engine::Current().FindWithTag(kPlayerTag);
        if (!player) return nullptr;
        Character = player->GetComponent<CharacterBehavior>();
    }
    return Character.Get();
}

void FlipCharacter::FaceWantedWay(CharacterBehavior& character) const {
    // A zero Facing counts as unset. A set Facing wins over FacingTarget, and with neither the
    // character is turned without looking at the camera.
    const bool hasFacing = !ApproxEqual(Facing, Vec3(0.0f));
    if (!hasFacing && !FacingTarget) {
        character.Flip();
        return;
    }
    Camera* camera = Camera::Main();
    if (!camera) return;
    const Vec3 right = camera->GetTransform().Right();
    Vec3 wanted = Facing;
    if (!hasFacing) {
        const Vec3 offset = FacingTarget->GetTransform().Position() - character.GetTransform().Position();
        wanted = Normalized(offset * -right);
    }
    // The sign of the x scale picks the direction along the camera's right axis: with right (1, 0,
    // 0) and scale -1 it is (-1, 0, 0), so a Facing of (1, 0, 0) gives a dot of -1, against 1 for
    // scale 1.
    const Vec3 current = Sign(character.GetTransform().LocalScale().x) * right;
    if (glm::dot(current, wanted) > kSameFacing) return;
    character.Flip();
}

}  // namespace sl
