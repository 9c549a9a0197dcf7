#pragma once
/// A loose object tagged "DynamicObject". Without `MustTouch` a walker on it stands at the ray's
/// hit point and its proxy follows the plain projection.

#include "platform/scene/component.h"

namespace sl {

template <class T>
class TypeInfo;

class DynamicObject : public Component {
public:
    static void Describe(TypeInfo<DynamicObject>& type);

    bool MustTouch = true;
};

}  // namespace sl
