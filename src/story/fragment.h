#pragma once
/// A collectible video fragment of a level: taken into the player's pack and reported to the level.

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class Fragment final : public Component {
public:
    int VideoId = 0;
    int PartId = 0;
    /// Shown only on the hub's video wall, not in the level.
    bool onlyShowVideoWall = false;

    static void Describe(TypeInfo<Fragment>& type);

    /// The level object number, written by the level manager.
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    bool InPack() const { return inPack_; }

    /// Puts the fragment into the player's pack and reports it taken.
    void PutIntoPack();
    /// Gives the fragment back to the level and reports it.
    void GiveBack();

private:
    int index_ = -1;
    bool inPack_ = false;
};

}  // namespace sl
