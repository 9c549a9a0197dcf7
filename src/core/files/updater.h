#pragma once
/// Reads the content's version text ("Data/Version.txt") by the two-folder rule.

#include <string>
#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class Updater final : public Component {
public:
    static constexpr std::string_view kFile = "Data/Version.txt";
    static constexpr std::string_view kErrorLine = "Updater::LoadVersion>+++++++ Error! +++++++";

    std::string Version;

    void LoadVersion();

    static void Describe(TypeInfo<Updater>& type) {
        type.Field("Version", &Updater::Version).Operation("LoadVersion", &Updater::LoadVersion);
    }
};

}  // namespace sl
