#pragma once
/// A laser beam that ports can start and stop; the level manager remembers which lasers were
/// switched.

#include "platform/scene/component.h"

namespace sl {

template <class T>
class TypeInfo;

class Laser : public Component {
public:
    static void Describe(TypeInfo<Laser>& type);

    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    /// Starts and enables the laser, and records it as activated.
    void Spawn();
    /// Disables the laser, and records it as deactivated.
    void Stop();

private:
    int index_ = -1;
};

}  // namespace sl
