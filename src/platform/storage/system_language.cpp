/*
 * Reads the locale from the environment, cuts it down to its language code and looks that code up
 * in a fixed table. Chinese is settled before the table, since its two names depend on script or
 * region and not on the code.
 */
#include "platform/storage/system_language.h"

#include <cstdlib>
#include <string_view>

namespace sl {
namespace {

struct LanguageName {
    std::string_view code;  // ISO 639-1
    std::string_view name;
};

constexpr LanguageName kLanguages[] = {
    {"en", "English"},    {"ja", "Japanese"},   {"ko", "Korean"},     {"fr", "French"},    {"de", "German"},
    {"es", "Spanish"},    {"it", "Italian"},    {"pt", "Portuguese"}, {"ru", "Russian"},   {"nl", "Dutch"},
    {"pl", "Polish"},     {"tr", "Turkish"},    {"sv", "Swedish"},    {"da", "Danish"},    {"fi", "Finnish"},
    {"nb", "Norwegian"},  {"cs", "Czech"},      {"el", "Greek"},      {"hu", "Hungarian"}, {"th", "Thai"},
    {"vi", "Vietnamese"}, {"id", "Indonesian"}, {"uk", "Ukrainian"},  {"ar", "Arabic"},    {"he", "Hebrew"},
};

std::string_view LocaleSetting() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to nothing counts as unset and the next one is tried.
        if (value && *value) return value;
    }
    return {};
}

/// Traditional script or a region that writes it.
bool IsTraditional(std::string_view locale) {
    for (std::string_view mark : {"Hant", "_TW", "_HK", "_MO"}) {
        if (locale.find(mark) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace

std::string SystemLanguage() {
    const std::string_view locale = LocaleSetting();
    // "pt_BR.UTF-8" is cut at the underscore to "pt"; without a separator the whole text is the
    // code.
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
    if (code == "zh") return IsTraditional(locale) ? "ChineseTraditional" : "ChineseSimplified";
    for (const LanguageName& language : kLanguages) {
        if (code == language.code) return std::string(language.name);
    }
    // "C" and an empty locale match no row and end here.
    return "English";
}

}  // namespace sl
