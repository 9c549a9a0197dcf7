#pragma once
/// Makes every direct child a projection object.

#include "platform/scene/component.h"

namespace sl {

template <class T>
class TypeInfo;

class PlatformGroup : public Component {
public:
    static void Describe(TypeInfo<PlatformGroup>&) {}

protected:
    void OnWake() override;
};

}  // namespace sl
