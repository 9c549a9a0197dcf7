#pragma once
/// The one rule by which every text file is read: the writable data folder first, then the shipped
/// content folder. Per-language files sit under "Data/", the language key and "/". Parsing waits
/// for the end of the frame, so texts arrive at least one frame after the load starts.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/routine.h"

namespace sl {

class GameManager;

class LocalizedTextLoader {
public:
    using Parser = std::function<void(const std::string& text)>;

    struct Request {
        /// "GameSettings.txt", or under the language folder "UI/GameTitle.txt".
        std::string file;
        bool perLanguage = false;
        /// The language key; taken from the game manager when the load starts.
        std::string language;
        /// Logged as an error when the file is missing or empty.
        std::string errorLine;
        Parser parse;
    };

    struct Paths {
        std::filesystem::path writable;
        std::filesystem::path shipped;
    };

    /// Where a file is looked for; none (logged) when the language key is not a plain name or
    /// no data folders are set.
    static std::optional<Paths> PathsOf(const Request& request);
    /// A name that stays inside its folder: not empty, no separator, not "." or "..".
    static bool IsPlainName(std::string_view name);
    /// The text by the two-folder rule, read now; none when neither folder has the file. An
    /// existing empty file in the writable folder hides the shipped one.
    static std::optional<std::string> ReadNow(const Request& request);

    /// Reads, waits for the end of the frame, then parses (or logs the error line).
    static Routine Load(Request request);
    /// Starts `Load` on the game manager's object with its current language; false without one.
    static bool Start(Request request);
    static bool Start(GameManager& host, Request request);
};

}  // namespace sl
