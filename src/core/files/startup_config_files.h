#pragma once
/// The five start-up files the game manager reads when it wakes ("GameSettings.txt",
/// "Localization.txt", "PauseTimes.txt", "QuitTimes.txt", "ChapterSelection.txt"), the choice
/// of the language, and the first per-language texts (title, start options, checkpoint-menu
/// labels, the research-company scene's texts).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_manager.h"

namespace sl {

class Scene;

class StartupConfigFiles {
public:
    /// Starts the five loaders in their order as routines on `manager`'s object.
    static void StartAll(GameManager& manager);
    /// The research-company scene's texts (the scene-loaded handler of that scene).
    static void StartResearchCompanyTexts(GameManager& manager);
    /// Forgets the start-option labels and reads them again in the manager's current language.
    static void ReloadStartOptions(GameManager& manager);

    // Parsers, each given a file's whole text.
    static void ParseGameSettings(GameManager& manager, std::string_view text);
    /// Fills the language table, settles `Language`, then starts the three per-language loaders.
    static void ParseLanguageList(GameManager& manager, std::string_view text);
    static void ParseDialogueTimes(std::optional<std::vector<float>>& list, std::string_view text);
    static void ParseChapterLabels(GameManager& manager, std::string_view text);
    static void ParseGameTitle(GameManager& manager, const std::string& text);
    static void ParseStartOptions(GameManager& manager, std::string_view text);
    static void ParseCheckpointSelect(GameManager& manager, std::string_view text);
    static void ParseResearchCompany(std::string_view text);

    /// `table` has an entry under the language key `key`.
    static bool ListsLanguage(const GameManager::LanguageTable& table, std::string_view key);
    /// An empty `current` takes the device language when `table` lists it, else "English"; a set
    /// value stays as it is.
    static std::string ChooseLanguage(const std::string& current, const GameManager::LanguageTable& table,
                                      const std::string& deviceLanguage);
};

}  // namespace sl
