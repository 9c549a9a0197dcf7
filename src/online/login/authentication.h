#pragma once

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

/// A marker the login scene carries; it does nothing.
class Authentication final : public Component {
public:
    static void Describe(TypeInfo<Authentication>&) {}
};

}  // namespace sl
