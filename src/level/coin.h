#pragma once
/// A boost orb. The level manager numbers it by its place under the object tagged "Coin" and
/// shows or hides it at the level's start.

#include "platform/scene/component.h"

namespace sl {

template <class T>
class TypeInfo;

class Coin : public Component {
public:
    static void Describe(TypeInfo<Coin>& type);

    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    /// Whether the orb is shown when the level starts.
    bool ActivateInitial = true;

private:
    int index_ = -1;
};

}  // namespace sl
