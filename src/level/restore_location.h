#pragma once
/// The restore-location panel: labels itself from the language's "UI/RestoreLocation.txt" (lines
/// of object name ":" text) and sends the player back to the platform before the current one.

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class Text;

class RestoreLocation final : public Component {
public:
    static constexpr std::string_view kFile = "UI/RestoreLocation.txt";
    static constexpr std::string_view kErrorLine = "RestoreLocation::LoadConfig::>+++++++ Error! +++++++";

    /// The texts active on the panel when it woke; collected again then, whatever the level set.
    std::vector<Ref<Text>> texts;

    static void Describe(TypeInfo<RestoreLocation>& type);

    void RestoreLastPoint();
    /// Hides the texts and reads the panel's file (a routine on the game manager).
    void LoadConfig();
    /// A line without ":" ends the parsing; the lines before it stay applied.
    void ParseConfig(const std::string& text);

    const std::vector<Ref<Text>>& Texts() const { return texts; }

private:
    void OnWake() override;
};

}  // namespace sl
