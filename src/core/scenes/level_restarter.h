#pragma once
/// A trigger volume that reloads the active scene through the loading screen when the player enters.

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class LevelRestarter final : public Component {
public:
    static void Describe(TypeInfo<LevelRestarter>&) {}

private:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace sl
