/*
 * Finds, reads and splits a dialogue's text file for both line sources. Load builds the path from
 * FolderName and the owner's object name, reads the text before its only wait and reports through
 * done after the end of the frame. Elements and LineOf hold no state, so both sources cut the text
 * by the same rules once it arrives.
 */
#include "story/dialogue/dialogue_file.h"

#include "core/files/localized_text_loader.h"
#include "core/files/text_split.h"
#include "core/game_manager.h"
#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "story/office.h"

namespace sl {

namespace {
constexpr std::string_view kApprovalSuffix = "_Banhao";
constexpr std::string_view kLevelPrefix = "Level_";
constexpr std::string_view kDummyScene = "Dummy";
constexpr std::string_view kHubFolder = "Office";
}  // namespace

std::string DialogueFile::FolderName(bool inLevel) {
    std::string folder;
    if (Engine::Exists()) {
        if (Scene* active = Engine::Current().Scenes().ActiveScene()) folder = active->Name();
    }
    const GameManager* game = GameManager::Instance();
    // The suffix comes first, so an approval build's "Dummy" keeps its own folder.
    if (game && game->IsBanhao) folder += kApprovalSuffix;
    // An approval build's "Level_2_Banhao" still starts with "Level_", so a hub dialogue there
    // reads the hub's folder, and the suffix is dropped with the rest of the name.
    if (!inLevel && (folder.starts_with(kLevelPrefix) || folder == kDummyScene)) {
        const Office* hub = Office::Instance();
        folder = hub ? hub->Object().Name() : std::string(kHubFolder);
    }
    return folder;
}

std::string DialogueFile::RelativePath(std::string_view folder, std::string_view objectName) {
    std::string path = "Dialogues/";
    path += folder;
    path += '/';
    path += objectName;
    path += ".txt";
    return path;
}

std::vector<std::string_view> DialogueFile::Elements(std::string_view text) {
    return SplitText(text, '\n');
}

std::optional<DialogueFileLine> DialogueFile::LineOf(std::string_view element) {
    // A second ":" ends the text: "Ann:At 10:30" gives speaker "Ann" and content "At 10".
    const std::vector<std::string_view> parts = SplitText(element, ':');
    if (parts.size() < 2) return std::nullopt;
    return DialogueFileLine{std::string(parts[0]), std::string(parts[1])};
}

Routine DialogueFile::Load(Component& owner, bool inLevel, std::string errorLine,
                           std::function<void(std::optional<std::string>)> done) {
    const std::string folder = FolderName(inLevel);
    const std::string& objectName = owner.Object().Name();
    std::optional<std::string> text;
    // Both names become parts of a path; neither may leave the dialogue folder.
    if (LocalizedTextLoader::IsPlainName(folder) && LocalizedTextLoader::IsPlainName(objectName)) {
        LocalizedTextLoader::Request request;
        request.file = RelativePath(folder, objectName);
        request.perLanguage = true;
        if (const GameManager* game = GameManager::Instance()) request.language = game->Language;
        text = LocalizedTextLoader::ReadNow(request);
    } else {
        log::Warn("dialogue file of \"{}\" in \"{}\" is not a plain name", objectName, folder);
    }
    // The owner may be destroyed during this wait, so from here on only the routine's own values
    // are used, not owner or objectName.
    co_await EndOfFrame();
    if (!text || text->empty()) {
        log::Error("{}", errorLine);
        done(std::nullopt);
        co_return;
    }
    done(std::move(text));
}

}  // namespace sl
