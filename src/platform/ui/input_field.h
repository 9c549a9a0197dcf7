#pragma once
/// A line of text the player types, by keys or through the input method. Selecting it starts
/// editing; return ends the edit, escape ends it and restores the text it had. A password shows
/// one mask character per character. Setting `Text` from code raises `OnValueChanged` at once when
/// it changes.

#include <string>

#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

namespace sl {

enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password, Pin };

template <>
struct EnumNames<ContentType> {
    static constexpr std::pair<std::string_view, ContentType> kNames[] = {
        {"Standard", ContentType::Standard},           {"IntegerNumber", ContentType::IntegerNumber},
        {"DecimalNumber", ContentType::DecimalNumber}, {"Alphanumeric", ContentType::Alphanumeric},
        {"Password", ContentType::Password},           {"Pin", ContentType::Pin}};
};

class InputField final : public Selectable, public PointerClickHandler, public SubmitHandler {
public:
    Ref<Text> TextComponent;
    /// Shown while the text is empty.
    Ref<Graphic> Placeholder;
    ContentType Content = ContentType::Standard;
    /// Characters at most; 0 for no limit.
    int CharacterLimit = 0;
    std::string AsteriskChar = "*";
    bool ReadOnly = false;
    UiEvent<std::string> OnValueChanged;
    UiEvent<std::string> OnEndEdit;

    static void Describe(TypeInfo<InputField>& type) {
        type.Base<Selectable>()
            .Field("text", &InputField::text_)
            .Field("textComponent", &InputField::TextComponent)
            .Field("placeholder", &InputField::Placeholder)
            .Field("contentType", &InputField::Content)
            .Field("characterLimit", &InputField::CharacterLimit)
            .Field("asteriskChar", &InputField::AsteriskChar)
            .Field("readOnly", &InputField::ReadOnly)
            .Field("onValueChanged", &InputField::OnValueChanged)
            .Field("onEndEdit", &InputField::OnEndEdit)
            .Operation("SetText", &InputField::SetText)
            .Operation("ActivateInputField", &InputField::Activate)
            .Operation("DeactivateInputField", &InputField::Deactivate);
    }

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { Set(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
    bool IsFocused() const { return focused_; }
    /// Starts editing; the text and the caret (at the end) are kept.
    void Activate();
    /// Ends editing and raises `OnEndEdit`.
    void Deactivate();
    /// What the text component shows: the text (masked for a password) with the input method's
    /// composition at the caret.
    std::string ShownText() const;
    /// The caret's place, in characters from the start.
    std::size_t Caret() const { return caret_; }

    void OnPointerClick(PointerEvent& event) override;
    void OnSubmit() override;
    void OnSelect() override { Activate(); }
    void OnDeselect() override { Deactivate(); }
    bool OnMove(MoveDirection) override { return focused_; }
    bool CapturesKeys() const override { return focused_; }
    void OnEditing(std::string_view typed, std::string_view composition) override;

private:
    void OnWake() override;
    void OnDisable() override;
    void OnLateStep() override;
    void Set(std::string text, bool notify);
    /// Keeps what the content type and the limit allow of `typed` put between `before` and `after`.
    std::string Filter(std::string_view before, std::string_view typed, std::string_view after) const;
    void Insert(std::string_view typed);
    void EraseAt(std::size_t index);
    void Show();

    std::string text_;
    std::string original_;  // the text when editing began, for escape
    std::string composition_;
    std::size_t caret_ = 0;
    bool focused_ = false;
};

}  // namespace sl
