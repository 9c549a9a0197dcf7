#include "level/section.h"

#include <string_view>

#include "core/level_manager.h"
#include "online/data_manager.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
}

void Section::OnStart() {
    sectionId_ = static_cast<int>(Object().SiblingIndex());
}

void Section::OnTriggerStay(Collider& other) {
    // Only the parent's tag is tested: the player's proxy and bound boxes are its children.
    const SceneObject* parent = other.Object().Parent();
    if (!LevelManager::Instance() || !parent || !parent->CompareTag(kPlayerTag)) return;
    DataManager* data = DataManager::Instance();
    if (data && data->CurrSection() != sectionId_) data->SetCurrSection(sectionId_);
    if (sectionId_ == 0 || entered_) return;
    entered_ = true;
    if (data) data->TrackPass(sectionId_ - 1, int(data->GameTimeTotal()));
}

}  // namespace sl
