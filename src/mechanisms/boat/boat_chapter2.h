#pragma once
/// The path-driven boat. It keeps its own place in the store; the level state leaves the movers
/// and switches that carry it alone.

#include "platform/scene/component.h"

namespace sl {

template <class T>
class TypeInfo;

class BoatChapter2 : public Component {
public:
    static void Describe(TypeInfo<BoatChapter2>&) {}

    /// At every level save: stores which boat this is and where it is, unless at the origin.
    void OnLevelPrefsSave();
    /// At the level clear: forgets the stored place.
    void OnLevelPrefsClear();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sl
