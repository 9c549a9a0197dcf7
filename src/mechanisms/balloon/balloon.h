#pragma once
/// A balloon with a rope ladder; a player on the ladder follows it by `horizontalDir`.

#include "platform/math/types.h"
#include "platform/scene/component.h"

namespace sl {

template <class T>
class TypeInfo;

class Balloon : public Component {
public:
    static void Describe(TypeInfo<Balloon>& type);

    /// Weights of the balloon's motion in x and z that a climber follows.
    Vec3 horizontalDir{0.0f};
};

}  // namespace sl
