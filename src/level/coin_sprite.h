#pragma once
/// A boost-orb sprite. Each one that is enabled adds its place under its parent to the shared
/// enabled list, which is stored at once as "CoinEnabledList". A sprite's place must equal its orb's.

#include <vector>

#include "platform/scene/component.h"

namespace sl {

template <class T>
class TypeInfo;

class CoinSprite : public Component {
public:
    static void Describe(TypeInfo<CoinSprite>&) {}

    /// Places of the sprites enabled so far, in the order they were enabled; kept across scenes.
    static std::vector<int>& sCoinsEnabled();
    /// Adds `index` unless the list holds it, and stores the list.
    static void AddEnabled(int index);
    /// Empties the list and forgets its key.
    static void ClearCoinEnabledList();

protected:
    void OnEnable() override;
};

}  // namespace sl
