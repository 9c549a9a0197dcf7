#pragma once
/// The save panel: labels itself from the language's "UI/SaveGame.txt" (lines of object name ":"
/// text; texts no line names stay hidden), and its save writes the level state and then takes a
/// checkpoint snapshot of it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class Text;

class SaveGame final : public Component {
public:
    static constexpr std::string_view kFile = "UI/SaveGame.txt";
    static constexpr std::string_view kErrorLine = "SaveGame::LoadConfig>+++++++ Error! +++++++";

    /// The level state, then a snapshot that copies the keys just written.
    void Save();
    /// Hides the texts and reads the panel's file (a routine on the game manager).
    void LoadConfig();
    void ParseConfig(const std::string& text);

    const std::vector<Ref<Text>>& Texts() const { return texts_; }

    static void Describe(TypeInfo<SaveGame>& type) {
        type.Operation("Save", &SaveGame::Save).Operation("LoadConfig", &SaveGame::LoadConfig);
    }

private:
    void OnWake() override;

    std::vector<Ref<Text>> texts_;
};

}  // namespace sl
