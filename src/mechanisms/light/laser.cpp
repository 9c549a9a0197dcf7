#include "mechanisms/light/laser.h"

#include "core/level_manager.h"
#include "platform/scene/type_info.h"

namespace sl {

void Laser::Describe(TypeInfo<Laser>& type) {
    type.Property("Index", &Laser::Index, &Laser::SetIndex)
        .Operation("Spawn", &Laser::Spawn)
        .Operation("Stop", &Laser::Stop);
}

void Laser::Spawn() {
    SetEnabled(true);
    if (LevelManager* level = LevelManager::Instance()) level->SpawnLaser(index_);
}

void Laser::Stop() {
    SetEnabled(false);
    if (LevelManager* level = LevelManager::Instance()) level->StopLaser(index_);
}

}  // namespace sl
