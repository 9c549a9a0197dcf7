/*
 * Loads the item texts into a key-to-text map and answers lookups from it. Waking starts a routine
 * that hands the file to the text loader, whose parse step fills the map, so until then lookups
 * find nothing and callers need a fallback.
 */
#include "perspective/items/inventory_ui.h"

#include "core/files/localized_text_loader.h"
#include "core/game_manager.h"

namespace sl {

namespace {
constexpr std::string_view kErrorLine = "InventoryUI::LoadConfig::>+++++++ Error! +++++++";
}  // namespace

std::optional<std::string> InventoryUI::GetInfo(std::string_view key) const {
    if (!dict_) return std::nullopt;
    const auto it = dict_->find(key);
    if (it == dict_->end()) return std::nullopt;
    return it->second;
}

std::map<std::string, std::string, std::less<>> InventoryUI::Parse(std::string_view text) {
    std::map<std::string, std::string, std::less<>> dict;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // On the last line without a line break, end is npos and substr takes all that remains.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view value = line.substr(colon + 1);
        // For "Key:one:two" the value starts as "one:two" and is cut to "one"; without a second
        // colon it is kept whole.
        value = value.substr(0, value.find(':'));
        // The first line for a key wins.
        dict.emplace(std::string(line.substr(0, colon)), std::string(value));
    }
    return dict;
}

void InventoryUI::OnWake() {
    PersistentSingleton<InventoryUI>::OnWake();
    // A duplicate that did not become the instance must not load the texts again.
    if (!IsInstance()) return;
    if (GameManager* gm = GameManager::Instance()) {
        gm->Start(LoadConfig(this));
    } else {
        Start(LoadConfig(this));
    }
}

Routine InventoryUI::LoadConfig(Ref<InventoryUI> self) {
    LocalizedTextLoader::Request request;
    request.file = "UI/" + std::string(kFileName);
    request.perLanguage = true;
    if (GameManager* gm = GameManager::Instance()) request.language = gm->Language;
    request.errorLine = std::string(kErrorLine);
    request.parse = [self](const std::string& text) {
        // The text arrives later, so the object is checked again before its map is replaced.
        if (InventoryUI* live = self.Get()) live->dict_ = Parse(text);
    };
    co_await LocalizedTextLoader::Load(std::move(request));
}

}  // namespace sl
