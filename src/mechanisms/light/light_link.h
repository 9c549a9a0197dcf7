#pragma once
/// The beam between two light ports. A port that has a beam of its own is a link end, not a
/// light source.

#include "platform/scene/component.h"

namespace sl {

template <class T>
class TypeInfo;

class LightLink : public Component {
public:
    static void Describe(TypeInfo<LightLink>&) {}
};

}  // namespace sl
