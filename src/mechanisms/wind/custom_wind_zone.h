#pragma once
/// A volume of wind that walkers inside it feel.

#include "platform/math/types.h"
#include "platform/scene/component.h"

namespace sl {

template <class T>
class TypeInfo;

class CustomWindZone : public Component {
public:
    static void Describe(TypeInfo<CustomWindZone>& type);

    /// The wind's direction.
    Vec3 forceDir{0.0f};
};

}  // namespace sl
