#include "story/fragment.h"

#include "core/level_manager.h"

namespace sl {

void Fragment::Describe(TypeInfo<Fragment>& type) {
    type.Property("Index", &Fragment::Index, &Fragment::SetIndex)
        .Field("VideoId", &Fragment::VideoId)
        .Field("PartId", &Fragment::PartId)
        .Field("onlyShowVideoWall", &Fragment::onlyShowVideoWall)
        .Operation("PutIntoPack", &Fragment::PutIntoPack);
}

void Fragment::PutIntoPack() {
    inPack_ = true;
    if (LevelManager* level = LevelManager::Instance()) level->GetFragment(index_);
}

void Fragment::GiveBack() {
    inPack_ = false;
    if (LevelManager* level = LevelManager::Instance()) level->RestoreFragment(index_);
}

}  // namespace sl
