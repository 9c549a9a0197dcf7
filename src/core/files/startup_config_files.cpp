/*
 * Reads the game's start-up text files and puts their values into the game manager or into texts
 * of the scene. Each file goes through one helper that pairs it with a parser and starts the
 * shared text loader, so parsers run later, at the end of a frame. The language list comes before
 * the other menus: its parser settles the language and then starts the per-language loads. Most
 * parsers append to lists on the manager, so a list has to be cleared before its file is loaded
 * again.
 */
#include "core/files/startup_config_files.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "core/files/localized_text_loader.h"
#include "core/files/text_split.h"
#include "platform/animation/animation.h"
#include "platform/math/number_text.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/storage/log.h"
#include "platform/storage/system_language.h"
#include "platform/ui/text.h"

namespace sl {
namespace {

constexpr std::string_view kErrorMark = "::>+++++++ Error! +++++++";
constexpr std::string_view kEnglish = "English";
constexpr std::string_view kLocalizationTag = "Localization";

/// One start-up loader: a routine name (for its error line), a file and its parser.
void StartLoader(GameManager& manager, std::string_view routine, std::string file, bool perLanguage,
                 std::function<void(GameManager&, const std::string&)> parse) {
    LocalizedTextLoader::Request request;
    request.file = std::move(file);
    request.perLanguage = perLanguage;
    request.errorLine = std::string(routine) + std::string(kErrorMark);
    // The parser runs after a wait, when the manager may be gone; the Ref then yields null and the
    // text is dropped.
    request.parse = [target = Ref<GameManager>(&manager), parse = std::move(parse)](const std::string& text) {
        if (GameManager* live = target.Get()) parse(*live, text);
    };
    // Passing the manager makes the loader take the language from this one.
    LocalizedTextLoader::Start(manager, std::move(request));
}

/// A "key:value" line: the value ends at a second ':'. None for a line without ':'.
std::optional<std::pair<std::string_view, std::string_view>> KeyValue(std::string_view line) {
    const std::vector<std::string_view> parts = SplitText(line, ':');
    if (parts.size() < 2) return std::nullopt;
    // Both views point into `line`, which must outlive them. Parsers that strip carriage returns
    // therefore keep the cleaned line in a local string.
    return std::pair{parts[0], parts[1]};
}

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

void WarnSkipped(std::string_view file, std::string_view line, std::string_view why) {
    // Blank lines, such as the piece after a final newline, are skipped without a warning.
    if (!IsBlank(line)) log::Warn("{}: line \"{}\" skipped: {}", file, line, why);
}

/// How each "GameSettings.txt" key sets its value; false when the value does not parse.
using SettingParser = bool (*)(GameManager&, std::string_view);

// The field is a template argument, so each table entry becomes a plain function that fits
// SettingParser. A value that does not parse leaves the field as it was.
template <int GameManager::*Field>
bool IntSetting(GameManager& m, std::string_view v) {
    const std::optional<int> n = ParseInt(v);
    if (n) m.*Field = *n;
    return n.has_value();
}
template <float GameManager::*Field>
bool FloatSetting(GameManager& m, std::string_view v) {
    const std::optional<float> n = ParseFloat(v);
    if (n) m.*Field = *n;
    return n.has_value();
}
/// An integer that switches on only when it is 1.
template <bool GameManager::*Field>
bool FlagSetting(GameManager& m, std::string_view v) {
    const std::optional<int> n = ParseInt(v);
    // 1 gives true; 0 or 2 gives false and still counts as a valid number.
    if (n) m.*Field = *n == 1;
    return n.has_value();
}
bool FrameRateSetting(GameManager& m, std::string_view v) {
    if (!IntSetting<&GameManager::TargetFrameRate>(m, v)) return false;
    // Applied as soon as the line is read, so it holds even if a later line ends the file early.
    Time::SetTargetFrameRate(m.TargetFrameRate);
    return true;
}

// Keys must match exactly, including case. A key that is not listed here is passed over without a
// log line.
constexpr std::pair<std::string_view, SettingParser> kSettings[] = {
    {"FrameRate", FrameRateSetting},
    {"ShadowDistanceOffset", FloatSetting<&GameManager::ShadowDistanceOffset>},
    {"TestSelectChapter", FlagSetting<&GameManager::TestSelectChapter>},
    {"EnableDynamicResolution", FlagSetting<&GameManager::EnableDynamicResolution>},
    {"UpdateInterval", FloatSetting<&GameManager::UpdateInterval>},
    {"ThresholdMS", FloatSetting<&GameManager::ThresholdMS>},
    {"DownScalingScale", FloatSetting<&GameManager::DownScalingScale>},
    {"UpScalingScale", FloatSetting<&GameManager::UpScalingScale>},
    {"ScalingStep", FloatSetting<&GameManager::ScalingStep>},
    {"ShowAvoidHoleDialogues", FlagSetting<&GameManager::ShowAvoidHoleDialogues>},
    {"ShowUnpauseDialogues", FlagSetting<&GameManager::ShowUnpauseDialogues>},
};

/// The first text on the object or its active descendants whose object is named `name`.
Text* FindText(SceneObject& root, std::string_view name) {
    for (Text* text : root.GetComponentsInChildren<Text>()) {
        if (text->Object().Name() == name) return text;
    }
    return nullptr;
}

}  // namespace

// None of these files depends on the language. The title, start options and checkpoint texts do,
// so ParseLanguageList starts them once the language is known.
void StartupConfigFiles::StartAll(GameManager& manager) {
    StartLoader(manager, "InitGameSettings", "GameSettings.txt", false, ParseGameSettings);
    StartLoader(manager, "InitLocalizationSettings", "Localization.txt", false, ParseLanguageList);
    StartLoader(manager, "InitPauseTimeList", "PauseTimes.txt", false,
                [](GameManager& m, const std::string& text) { ParseDialogueTimes(m.pauseTimeList_, text); });
    StartLoader(manager, "InitQuitTimeList", "QuitTimes.txt", false,
                [](GameManager& m, const std::string& text) { ParseDialogueTimes(m.quitTimeList_, text); });
    StartLoader(manager, "InitSceneSelectMenu", "ChapterSelection.txt", false, ParseChapterLabels);
}

void StartupConfigFiles::StartResearchCompanyTexts(GameManager& manager) {
    // Without the tagged texts the file is not even read.
    if (!Engine::Current().FindWithTag(kLocalizationTag)) return;
    StartLoader(manager, "InitResearchCompanyUIs", "UI/ResearchCompany.txt", true,
                [](GameManager&, const std::string& text) { ParseResearchCompany(text); });
}

// The loader copies the manager's language when the load starts, so the new language must be set
// before this call. Until the file arrives the menu has no labels.
void StartupConfigFiles::ReloadStartOptions(GameManager& manager) {
    // The parser appends, so the old language's labels go first.
    manager.startOptionsMenu_.reset();
    StartLoader(manager, "InitStartOptionsMenu", "UI/GameStartOptions.txt", true, ParseStartOptions);
}

void StartupConfigFiles::ParseGameSettings(GameManager& manager, std::string_view text) {
    for (std::string_view line : SplitText(text, '\n')) {
        const auto pair = KeyValue(line);
        if (!pair) {
            WarnSkipped("GameSettings.txt", line, "no ':'");
            continue;
        }
        for (const auto& [key, parse] : kSettings) {
            if (pair->first != key) continue;
            // A bad number ends the file; what came before it stays.
            if (!parse(manager, pair->second)) {
                log::Warn("GameSettings.txt: \"{}\" is not a number for {}", pair->second, key);
                return;
            }
        }
    }
}

void StartupConfigFiles::ParseLanguageList(GameManager& manager, std::string_view text) {
    if (!manager.languageSupported_) manager.languageSupported_.emplace();
    GameManager::LanguageTable& table = *manager.languageSupported_;
    for (std::string_view rawLine : SplitText(text, '\n')) {
        const std::string line = WithoutCarriageReturns(rawLine);
        const auto pair = KeyValue(line);
        if (!pair) {
            WarnSkipped("Localization.txt", line, "no ':'");
        } else if (!LocalizedTextLoader::IsPlainName(pair->first)) {
            WarnSkipped("Localization.txt", line, "the language key is not a plain name");
        } else if (ListsLanguage(table, pair->first)) {
            // The first entry for a language wins.
            WarnSkipped("Localization.txt", line, "the language is listed already");
        } else {
            table.emplace_back(std::string(pair->first), std::string(pair->second));
        }
    }
    // Needs the complete table, and must come before the loads below, because each of them copies
    // the language as it starts.
    manager.Language = ChooseLanguage(manager.Language, table, SystemLanguage());
    log::Info("The SystemLanguage is : {}", manager.Language);

    StartLoader(manager, "InitGameTitle", "UI/GameTitle.txt", true, ParseGameTitle);
    StartLoader(manager, "InitStartOptionsMenu", "UI/GameStartOptions.txt", true, ParseStartOptions);
    StartLoader(manager, "InitCheckpointSelectMenu", "UI/CheckPointSelection.txt", true,
                ParseCheckpointSelect);
}

std::string StartupConfigFiles::ChooseLanguage(const std::string& current,
                                               const GameManager::LanguageTable& table,
                                               const std::string& deviceLanguage) {
    // A language that is already set is kept without looking it up. Otherwise a device language of
    // "French" that the table lacks gives "English", whether or not the table lists English.
    if (!current.empty()) return current;
    return ListsLanguage(table, deviceLanguage) ? deviceLanguage : std::string(kEnglish);
}

bool StartupConfigFiles::ListsLanguage(const GameManager::LanguageTable& table, std::string_view key) {
    return std::any_of(table.begin(), table.end(), [&](const auto& entry) { return entry.first == key; });
}

void StartupConfigFiles::ParseDialogueTimes(std::optional<std::vector<float>>& list, std::string_view text) {
    if (!list) list.emplace();
    // "1.5|2|x|4" adds 1.5 and 2, then stops at "x"; the 4 is not read.
    for (std::string_view piece : SplitText(text, '|')) {
        const std::optional<float> seconds = ParseFloat(piece);
        if (!seconds) {
            log::Warn("dialogue times: \"{}\" is not a number; the rest is not read", piece);
            return;
        }
        list->push_back(*seconds);
    }
}

void StartupConfigFiles::ParseChapterLabels(GameManager& manager, std::string_view text) {
    if (!manager.SceneSelectionMenu) manager.SceneSelectionMenu.emplace();
    GameManager::LabelTable& table = *manager.SceneSelectionMenu;
    for (std::string_view rawLine : SplitText(text, '\n')) {
        const std::string line = WithoutCarriageReturns(rawLine);
        const auto pair = KeyValue(line);
        if (!pair) {
            WarnSkipped("ChapterSelection.txt", line, "no ':'");
            continue;
        }
        std::vector<std::string> labels;
        // "English:One|Two" gives the key "English" with the labels "One" and "Two".
        for (std::string_view label : SplitText(pair->second, '|')) labels.emplace_back(label);
        // `emplace` leaves an existing entry alone and reports false, so the first line for a
        // language wins.
        if (!table.emplace(std::string(pair->first), std::move(labels)).second) {
            WarnSkipped("ChapterSelection.txt", line, "the language is listed already");
        }
    }
}

void StartupConfigFiles::ParseGameTitle(GameManager& manager, const std::string& text) {
    // The whole file is the title, line breaks included.
    if (Text* title = manager.GameTitle.Get()) title->SetText(text);
}

void StartupConfigFiles::ParseStartOptions(GameManager& manager, std::string_view text) {
    if (!manager.startOptionsMenu_) manager.startOptionsMenu_.emplace();
    for (std::string_view label : SplitText(text, ',')) manager.startOptionsMenu_->emplace_back(label);
    // Sent after the labels are in place, so listeners can read them at once. It fires again after
    // each reload that brings text.
    manager.OnGameSettingsInited.Invoke();
}

void StartupConfigFiles::ParseCheckpointSelect(GameManager& manager, std::string_view text) {
    if (!manager.checkpointSelectMenu_) manager.checkpointSelectMenu_.emplace();
    for (std::string_view label : SplitText(text, '|')) manager.checkpointSelectMenu_->emplace_back(label);
}

void StartupConfigFiles::ParseResearchCompany(std::string_view text) {
    SceneObject* root = Engine::Current().FindWithTag(kLocalizationTag);
    // Looked up again because the object found before the load may be gone after the wait.
    if (!root) return;
    for (std::string_view line : SplitText(text, '\n')) {
        const auto pair = KeyValue(line);
        if (!pair) {
            WarnSkipped("ResearchCompany.txt", line, "no ':'");
            continue;
        }
        Text* target = FindText(*root, pair->first);
        if (!target) {
            log::Warn("ResearchCompany.txt: no text named \"{}\"", pair->first);
            continue;
        }
        std::string shown = WithoutCarriageReturns(pair->second);
        for (char& c : shown) {
            // A line break in the file ends the entry, so '#' stands for one inside a text:
            // "One#Two" is shown on two lines.
            if (c == '#') c = '\n';
        }
        target->SetText(std::move(shown));
    }
    // Comes after the texts are set, so the animations are switched on with the final wording in
    // place. With a missing or empty file this parser does not run, and they stay as they were.
    for (Animation* animation : root->GetComponentsInChildren<Animation>()) animation->SetEnabled(true);
}

}  // namespace sl
