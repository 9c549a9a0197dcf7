#pragma once
/// A boost-orb sprite. Each one that is enabled adds its place under its parent to the shared
/// enabled list, which is stored at once as "CoinEnabledList".

#include <vector>

#include "platform/scene/component.h"

namespace sl {

template <class T>
class TypeInfo;

class CoinSprite : public Component {
public:
    static void Describe(TypeInfo<CoinSprite>&) {}

    /// Places of the sprites enabled in this level, in the order they were enabled.
    static std::vector<int>& sCoinsEnabled();
    /// Adds `index` and stores the list.
    static void AddEnabled(int index);
    /// Empties the list and forgets its key.
    static void ClearCoinEnabledList();

protected:
    void OnEnable() override;
};

}  // namespace sl
