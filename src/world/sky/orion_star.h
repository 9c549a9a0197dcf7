#pragma once
/// One star of the constellation: the first start of a lit star scores one level point.

#include "platform/scene/component.h"

namespace sl {

template <class T>
class TypeInfo;

class OrionStar : public Component {
public:
    static void Describe(TypeInfo<OrionStar>&) {}

protected:
    void OnStart() override;
};

}  // namespace sl
