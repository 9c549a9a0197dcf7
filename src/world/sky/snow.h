#pragma once
/// Shows the snow the main camera carries (its child "Snow") while enabled.

#include "platform/scene/component.h"

namespace sl {

template <class T>
class TypeInfo;

class Snow : public Component {
public:
    static void Describe(TypeInfo<Snow>&) {}

protected:
    void OnEnable() override { Show(true); }
    void OnDisable() override { Show(false); }

private:
    static void Show(bool shown);
};

}  // namespace sl
