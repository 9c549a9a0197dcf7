#pragma once
/// The settings page: labelled from the language's "UI/Settings.txt" (lines of object name ":"
/// text; texts no line names stay hidden, so a missing file leaves no placeholder on screen), and
/// left by cancel (Escape, a pad's B) as by its back button.

#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/text.h"

namespace sl {

class SettingsPage final : public Component, public CancelHandler {
public:
    static constexpr std::string_view kFile = "UI/Settings.txt";
    static constexpr std::string_view kErrorLine = "SettingsPage::LoadConfig>+++++++ Error! +++++++";

    /// Pressed by cancel.
    Ref<Button> BackButton;

    static void Describe(TypeInfo<SettingsPage>& type) {
        type.Field("BackButton", &SettingsPage::BackButton)
            .Operation("LoadConfig", &SettingsPage::LoadConfig);
    }

    /// Hides the page's texts and reads the file again (after a language change).
    void LoadConfig();
    void OnCancel() override;

private:
    void OnWake() override;

    std::vector<Ref<Text>> texts_;
};

}  // namespace sl
