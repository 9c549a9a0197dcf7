#pragma once
/// The restart panel: a notice with a restart and a quit button, labelled from the language's
/// "UI/RestartChapter.txt" (exactly three lines: notice, restart label, quit label; the labels stay
/// hidden otherwise). Restarting throws the level's saved state away and loads the level again
/// from its beginning through the loading screen.

#include <string>
#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class Text;

class RestartChapter final : public Component {
public:
    static constexpr std::string_view kFile = "UI/RestartChapter.txt";
    static constexpr std::string_view kErrorLine = "RestartChapter::LoadConf>+++++++ Error! +++++++";
    static constexpr std::size_t kLineCount = 3;

    Ref<Text> Notice;
    Ref<Text> Restart;
    Ref<Text> Quit;

    static void Describe(TypeInfo<RestartChapter>& type);

    /// Does nothing outside a running level (no level manager, no level name or a negative id).
    void RestartLevel();
    /// Reads the panel's file (a routine on the game manager).
    void LoadConf();
    void Parse(const std::string& text);

private:
    void OnWake() override;
    void ShowTexts(bool show);
};

}  // namespace sl
