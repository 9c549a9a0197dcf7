#pragma once
/// The path-driven boat. It keeps its own place in the store; the level state leaves the movers
/// and switches that carry it alone. When it starts it goes back to the stored place, when that
/// place is meant for it.

#include "platform/math/types.h"
#include "platform/scene/component.h"

namespace sl {

template <class T>
class TypeInfo;

class BoatChapter2 : public Component {
public:
    static constexpr const char* kNameKey = "Boat_Name";
    static constexpr const char* kLocationKey = "Boat_Location";

    static void Describe(TypeInfo<BoatChapter2>& type);

    /// After each step of the mover that carries it: remembers where the path has taken it.
    void MoveAlongThePath();
    /// At every level save: stores which boat this is and where the path took it, unless it has
    /// not moved yet.
    void OnLevelPrefsSave();
    /// At the level clear: forgets the stored place.
    void OnLevelPrefsClear();

    /// Where the path took the boat last; zero before its first step.
    Vec3 CurrentPosition() const { return currPos_; }

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec3 currPos_{0};
};

}  // namespace sl
