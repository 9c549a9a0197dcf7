#pragma once
/// A marker some level objects carry; it has no settings and does nothing.

#include "platform/scene/component.h"

namespace sl {

class SimpleRotation final : public Component {};

}  // namespace sl
