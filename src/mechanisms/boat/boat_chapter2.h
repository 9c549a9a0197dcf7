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
    /// When the mover that carries it reaches an end of its path: a place where the ride rests.
    void RestAtPathEnd();
    /// At every level save: stores which boat this is and where its ride last rested, unless it
    /// has not moved yet. A place mid-ride is never stored: its mover stays off after a reload and
    /// would leave the boat out of reach.
    void OnLevelPrefsSave();
    /// At the level clear: forgets the stored place.
    void OnLevelPrefsClear();

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec3 currPos_{0};
    /// Zero until the ride first reaches an end of its path.
    Vec3 restPos_{0};
};

}  // namespace sl
