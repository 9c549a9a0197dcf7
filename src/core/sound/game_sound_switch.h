#pragma once
/// A marker level data places on sound settings; it has no behaviour of its own.

#include "platform/scene/component.h"

namespace sl {

class GameSoundSwitch final : public Component {};

}  // namespace sl
