#pragma once
/// The contact dialog: title, content, two button labels and the contact address, five lines of the
/// per-language "ContactEmail" file; any other line count leaves it all hidden. The address can be
/// copied to the clipboard.

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace sl {

class ContactEmail final : public Component {
public:
    static constexpr std::size_t kLineCount = 5;

    Ref<Text> Title;
    Ref<Text> Content;
    Ref<Text> Copy;
    Ref<Text> Cancel;
    Ref<InputField> Email;

    static void Describe(TypeInfo<ContactEmail>& type) {
        type.Field("Title", &ContactEmail::Title)
            .Field("Content", &ContactEmail::Content)
            .Field("Copy", &ContactEmail::Copy)
            .Field("Cancel", &ContactEmail::Cancel)
            .Field("Email", &ContactEmail::Email)
            .Operation("CopyEmail", &ContactEmail::CopyEmail);
    }

    /// Puts a non-empty address on the system clipboard.
    void CopyEmail();
    /// Reads the file again in the current language; nothing before the dialog has woken.
    void Reload();

private:
    void OnWake() override;
    void Load();

    bool woken_ = false;
};

}  // namespace sl
