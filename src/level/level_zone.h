#pragma once
/// A stretch of level that can be destroyed for good; the level manager remembers destroyed zones
/// and destroys them again when the level is reloaded. While its object is active, the zone shows
/// its own child of each of the scene's two detail groups: the child at the zone's place among its
/// siblings.

#include "platform/scene/component.h"

namespace sl {

template <class T>
class TypeInfo;

class LevelZone : public Component {
public:
    /// The scene details hold this many detail groups that zones switch.
    static constexpr int kDetailGroups = 2;

    static void Describe(TypeInfo<LevelZone>& type);

    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    bool ClearResetPoints = true;

    /// Records the zone as destroyed and destroys its object; nothing when already recorded.
    void DestorySelf();
    /// Shows or hides this zone's child in each detail group.
    void ActivateSelf(bool activate);

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int index_ = -1;
    int zoneId_ = -1;
};

}  // namespace sl
