/*
 * Fills a dialog's texts by matching object names against the lines of a file. Waking collects the
 * texts, hides them and starts the load, so a text that no line names stays hidden. Reload repeats
 * the load without hiding, so the old words stay up until the new ones arrive.
 */
#include "ui/name_text_dialog.h"

#include "core/files/localized_text_loader.h"
#include "core/files/text_split.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"

namespace sl {

void NameTextDialog::ApplyLines(const std::vector<Ref<Text>>& texts, std::string_view content) {
    for (std::string_view line : SplitText(content, '\n')) {
        const std::vector<std::string_view> parts = SplitText(line, ':');
        // An empty line also has fewer than two parts, so a blank line in the middle leaves the
        // lines after it unread.
        if (parts.size() < 2) return;
        for (const Ref<Text>& ref : texts) {
            Text* text = ref.Get();
            if (!text || text->Object().Name() != parts[0]) continue;
            text->SetText(std::string(parts[1]));
            text->Object().SetActive(true);
            break;
        }
    }
}

void NameTextDialog::OnWake() {
    woken_ = true;
    texts.clear();
    // Collected before the loop below hides them, because the search takes active texts.
    for (Text* text : Object().GetComponentsInChildren<Text>()) texts.emplace_back(text);
    if (texts.empty()) return;
    for (const Ref<Text>& text : texts) text->Object().SetActive(false);
    Load();
}

void NameTextDialog::Reload() {
    if (woken_ && !texts.empty()) Load();
}

void NameTextDialog::Load() {
    const std::string file = FileName();
    if (!LocalizedTextLoader::IsPlainName(file)) {
        log::Error("{}: the file name \"{}\" is not a plain name", ClassName(), file);
        return;
    }
    LocalizedTextLoader::Request request;
    request.file = "UI/" + file + ".txt";
    request.perLanguage = true;
    request.errorLine = std::string(ClassName()) + "::LoadConfig>+++++++ Error! +++++++";
    // The texts, not the dialog, are what the lines fill; the dialog may be gone by then.
    request.parse = [texts = texts](const std::string& content) { ApplyLines(texts, content); };
    LocalizedTextLoader::Start(std::move(request));
}

}  // namespace sl
