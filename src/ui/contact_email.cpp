/*
 * Fills the contact dialog from a per-language text file. OnWake hides the controls and starts the
 * first load, and Reload repeats it, for instance after a language change. Both end in Fill, which
 * writes the lines and shows the controls, so nothing appears until a fitting file has been read.
 */
#include "ui/contact_email.h"

#include <string>

#include "core/files/localized_text_loader.h"
#include "core/files/text_split.h"
#include "platform/input/input.h"
#include "platform/scene/scene_object.h"

namespace sl {

namespace {

constexpr std::string_view kContactFile = "UI/ContactEmail.txt";
constexpr std::string_view kContactError = "ContactEmail::LoadConfig>+++++++ Error! +++++++";

// Runs once the file has been read; the dialog may be gone by then, so it is reached through a
// Ref. A rejected file leaves earlier texts in place.
void Fill(Ref<ContactEmail> dialog, const std::string& content) {
    ContactEmail* contact = dialog.Get();
    if (!contact) return;
    const std::vector<std::string_view> lines = SplitText(content, '\n');
    // Exactly five lines; a final line feed makes a sixth and voids the file.
    if (lines.size() != ContactEmail::kLineCount) return;
    Text* texts[] = {contact->Title.Get(), contact->Content.Get(), contact->Copy.Get(),
                     contact->Cancel.Get()};
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        if (!texts[i]) return;
        texts[i]->SetText(std::string(lines[i]));
        texts[i]->Object().SetActive(true);
    }
    if (InputField* email = contact->Email.Get()) {
        // The fifth line is the address; setting it without notifying keeps the field's change
        // handlers from running.
        email->SetTextWithoutNotify(std::string(lines[4]));
        email->Object().SetActive(true);
    }
}

}  // namespace

void ContactEmail::OnWake() {
    // One missing reference turns the dialog off, and woken_ stays false, so Reload does nothing
    // afterwards.
    if (!Title || !Content || !Copy || !Cancel || !Email) {
        Object().SetActive(false);
        return;
    }
    woken_ = true;
    for (Text* text : {Title.Get(), Content.Get(), Copy.Get(), Cancel.Get()}) text->Object().SetActive(false);
    Email->Object().SetActive(false);
    Load();
}

void ContactEmail::Reload() {
    if (woken_) Load();
}

void ContactEmail::Load() {
    LocalizedTextLoader::Request request;
    request.file = std::string(kContactFile);
    request.perLanguage = true;
    request.errorLine = std::string(kContactError);
    request.parse = [self = Ref<ContactEmail>(this)](const std::string& content) { Fill(self, content); };
    LocalizedTextLoader::Start(std::move(request));
}

void ContactEmail::CopyEmail() {
    InputField* email = Email.Get();
    if (email && !email->GetText().empty()) Input::SetClipboard(email->GetText());
}

}  // namespace sl
