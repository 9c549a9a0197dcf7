#pragma once
/// Stands in for the hub until it is built: entering the hub scene passes straight on to the level
/// the progress names ("NextLevelId"), or the first level when none is stored or known.

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class OfficeRelay final : public Component {
public:
    static constexpr int kLastLevelId = 4;

    static void Describe(TypeInfo<OfficeRelay>& type) { type.Operation("PassOn", &OfficeRelay::PassOn); }

    /// "Level_" and the stored next level when it is 0 to 4, else "Level_0".
    static std::string LevelSceneName();
    void PassOn();

private:
    void OnStart() override { PassOn(); }
};

}  // namespace sl
