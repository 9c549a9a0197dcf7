/*
 * Fills a panel's labels from a text file by matching object names. Loading hides the labels at
 * once and passes a parser to the text loader; when the text arrives and the panel still exists,
 * that parser sets and shows the labels the file names.
 */
#include "core/files/panel_labels.h"

#include "core/files/localized_text_loader.h"
#include "core/files/text_split.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"

namespace sl {

void PanelLabels::Load(Ref<Component> panel, const std::vector<Ref<Text>>& labels, std::string_view file,
                       std::string_view errorLine, BadLine bad) {
    for (const Ref<Text>& label : labels) {
        if (label) label->Object().SetActive(false);
    }
    LocalizedTextLoader::Request request;
    request.file = std::string(file);
    request.perLanguage = true;
    request.errorLine = std::string(errorLine);
    // The panel's Ref guards the labels' list: both go with the panel.
    request.parse = [panel, &labels, bad](const std::string& text) {
        if (panel) Apply(labels, text, bad);
    };
    LocalizedTextLoader::Start(std::move(request));
}

void PanelLabels::Apply(const std::vector<Ref<Text>>& labels, const std::string& text, BadLine bad) {
    if (labels.empty()) return;
    for (std::string_view line : SplitText(text, '\n')) {
        // "Play:Start" sets the text "Start" on the object named "Play"; a second ':' would cut
        // the text there.
        const std::vector<std::string_view> parts = SplitText(line, ':');
        if (parts.size() < 2) {
            // Labels shown by earlier lines stay shown.
            if (bad == BadLine::Stop) return;
            continue;
        }
        for (const Ref<Text>& label : labels) {
            Text* t = label.Get();
            if (!t || t->Object().Name() != parts[0]) continue;
            t->SetText(std::string(parts[1]));
            t->Object().SetActive(true);
            // The first live label with the name takes the line; a later one of the same name
            // stays as it was.
            break;
        }
    }
}

}  // namespace sl
