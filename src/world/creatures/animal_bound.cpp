/*
 * Turns the trigger contacts of player-tagged objects into two flags that the dog reads each
 * frame: it starts to follow only while the player is inside and an earlier exit has cleared the
 * second flag.
 */
#include "world/creatures/animal_bound.h"

#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
}  // namespace

void AnimalBound::Describe(TypeInfo<AnimalBound>& type) {
    type.Field("PlayerIsIn", &AnimalBound::PlayerIsIn)
        .Field("PlayerIsInFirst", &AnimalBound::PlayerIsInFirst);
}

void AnimalBound::OnTriggerEnter(Collider& other) {
    if (other.Object().CompareTag(kPlayerTag)) PlayerIsIn = true;
}

void AnimalBound::OnTriggerExit(Collider& other) {
    if (!other.Object().CompareTag(kPlayerTag)) return;
    PlayerIsIn = false;
    PlayerIsInFirst = false;
}

}  // namespace sl
