/*
 * Finds a text file in one of two folders, reads it and hands the text to a parser. Both the
 * immediate and the routine form build their paths and read through the same helpers, so they
 * agree on which file wins. The routine form reads first, waits for the end of the frame, and then
 * either parses or logs the request's error line.
 */
#include "core/files/localized_text_loader.h"

#include "core/game_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/data_folders.h"
#include "platform/storage/files.h"
#include "platform/storage/log.h"

namespace sl {
namespace {
constexpr std::string_view kLanguageFolder = "Data";
}

bool LocalizedTextLoader::IsPlainName(std::string_view name) {
    // Either kind of slash would lead into another folder, and a zero character would cut the path
    // short in C file calls.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::optional<LocalizedTextLoader::Paths> LocalizedTextLoader::PathsOf(const Request& request) {
    const DataFolders* folders = DataFolders::Current();
    if (!folders) {
        log::Error("{}: no data folders", request.file);
        return std::nullopt;
    }
    std::filesystem::path relative(request.file);
    if (request.perLanguage) {
        // The key comes from a data file and becomes a folder name.
        if (!IsPlainName(request.language)) {
            log::Error("language key \"{}\" is not a plain name; {} is not read", request.language,
                       request.file);
            return std::nullopt;
        }
        // Key "English" and file "UI/GameTitle.txt" give "Data/English/UI/GameTitle.txt" below
        // both folders.
        relative = std::filesystem::path(kLanguageFolder) / request.language / request.file;
    }
    return Paths{folders->User() / relative, folders->Content() / relative};
}

namespace {
std::optional<std::string> ReadFrom(const LocalizedTextLoader::Paths& paths, bool perLanguage) {
    log::Info("{}", paths.writable.string());
    // Existence decides, not a successful read: if this file cannot be read, the shipped one is
    // not tried.
    if (FileExists(paths.writable)) return ReadTextFile(paths.writable);
    if (perLanguage) log::Info("{}", paths.shipped.string());
    if (FileExists(paths.shipped)) return ReadTextFile(paths.shipped);
    return std::nullopt;
}
}  // namespace

std::optional<std::string> LocalizedTextLoader::ReadNow(const Request& request) {
    const std::optional<Paths> paths = PathsOf(request);
    if (!paths) return std::nullopt;
    return ReadFrom(*paths, request.perLanguage);
}

// The request is taken by value so that its strings and parser live in the routine across the
// wait.
Routine LocalizedTextLoader::Load(Request request) {
    // A refused path was logged already; nothing more is said about it.
    const std::optional<Paths> paths = PathsOf(request);
    if (!paths) co_return;
    const std::optional<std::string> text = ReadFrom(*paths, request.perLanguage);
    co_await EndOfFrame();
    if (!text || text->empty()) {
        log::Error("{}", request.errorLine);
        co_return;
    }
    if (request.parse) request.parse(*text);
}

bool LocalizedTextLoader::Start(Request request) {
    GameManager* manager = GameManager::Instance();
    if (!manager) {
        log::Warn("no game manager to read {}", request.file);
        return false;
    }
    return Start(*manager, std::move(request));
}

bool LocalizedTextLoader::Start(GameManager& host, Request request) {
    // Replaces any language the caller put in the request, and does so at the start: a later
    // change of language does not affect this load.
    if (request.perLanguage) request.language = host.Language;
    return bool(host.Start(Load(std::move(request))));
}

}  // namespace sl
