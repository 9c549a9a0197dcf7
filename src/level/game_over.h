#pragma once
/// Ends the game the first frame its object is active: the level is cleared and stopped, and the
/// preference store is wiped but for the game mode and the story progress.

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class GameOver final : public Component {
public:
    static void Describe(TypeInfo<GameOver>&) {}

private:
    void OnStart() override;
};

}  // namespace sl
