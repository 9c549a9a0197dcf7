#pragma once
/// Dialogs whose texts come from a per-language file of "object name:text" lines: each line fills
/// the first text under the dialog whose object has that name and shows it. The file is read by a
/// routine on the game manager, so it still arrives while the dialog is hidden.

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/type_info.h"
#include "platform/ui/text.h"

namespace sl {

class NameTextDialog : public Component {
public:
    /// The texts under the dialog that were active when it woke.
    std::vector<Ref<Text>> texts;

    /// Fills `texts` from the file's lines; a line without ':' ends the parse, and the text ends
    /// at a second ':'.
    static void ApplyLines(const std::vector<Ref<Text>>& texts, std::string_view content);
    /// Reads the file again in the current language; nothing before the dialog has woken.
    void Reload();

protected:
    void OnWake() override;
    /// The UI file under the language folder, without ".txt".
    virtual std::string FileName() const = 0;
    /// The class named in the loader's error line.
    virtual std::string_view ClassName() const = 0;

private:
    void Load();

    bool woken_ = false;
};

class ConfirmUI final : public NameTextDialog {
public:
    std::string fileName;

    static void Describe(TypeInfo<ConfirmUI>& type) { type.Field("fileName", &ConfirmUI::fileName); }

private:
    std::string FileName() const override { return fileName; }
    std::string_view ClassName() const override { return "ConfirmUI"; }
};

class SelectGameMode final : public NameTextDialog {
public:
    static void Describe(TypeInfo<SelectGameMode>& type) {}

private:
    std::string FileName() const override { return "SelectGameMode"; }
    std::string_view ClassName() const override { return "SelectGameMode"; }
};

}  // namespace sl
