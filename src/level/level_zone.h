#pragma once
/// A stretch of level that can be destroyed for good; the level manager remembers destroyed zones
/// and destroys them again when the level is reloaded.

#include "platform/scene/component.h"

namespace sl {

template <class T>
class TypeInfo;

class LevelZone : public Component {
public:
    static void Describe(TypeInfo<LevelZone>& type);

    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    bool ClearResetPoints = true;

    /// Records the zone as destroyed and destroys its object; nothing when already recorded.
    void DestorySelf();

private:
    int index_ = -1;
};

}  // namespace sl
