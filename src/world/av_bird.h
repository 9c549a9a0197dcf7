#pragma once
/// A bird that stands on the ground or flies. Its flights, idle behaviours and songs are still to
/// come; until then it stands where the level puts it.

#include "platform/scene/component.h"

namespace sl {

template <class T>
class TypeInfo;

class av_Bird : public Component {
public:
    static void Describe(TypeInfo<av_Bird>&) {}

    /// Landed and standing: false while flying, landing or dead.
    bool OnGround() const { return onGround_; }

private:
    bool onGround_ = true;
};

}  // namespace sl
