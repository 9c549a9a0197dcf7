/*
 * Edits a UTF-8 string by splitting it into code points, so the caret and the character limit
 * count characters and not bytes. Activate and Deactivate bracket an edit, and between them
 * OnEditing turns typed text and keys into calls to Insert, EraseAt and Set. Text typed and text
 * set from code both pass through Filter before they are stored. Show then copies the result, the
 * caret and the placeholder's visibility to the other components.
 */
#include "platform/ui/input_field.h"

#include <SDL.h>

#include <cctype>

#include "platform/input/input.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"

namespace sl {
namespace {

// Splits text into one string per code point; joining the pieces gives the same text back. It
// relies on NextCodePoint moving the index forward.
std::vector<std::string> CodePoints(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t begin = i;
        NextCodePoint(text, i);
        out.emplace_back(text.substr(begin, i - begin));
    }
    return out;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += p;
    return out;
}

/// The window library's text input shows the input method's window; only with a display.
void WantTextInput(bool on) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace

void InputField::OnWake() {
    caret_ = CodePoints(text_).size();
    Show();
}

void InputField::OnDisable() {
    Deactivate();
    Selectable::OnDisable();
}

void InputField::Set(std::string text, bool notify) {
    // With nothing on either side, the whole new text is judged as if typed into an empty field: a
    // decimal field turns "1.2.3" into "1.23".
    text = Filter({}, text, {});
    // Compared after filtering, so a text that filters down to the present one raises no event.
    if (text == text_) return;
    text_ = std::move(text);
    // The caret keeps its place and moves back only when the new text is too short for it.
    caret_ = std::min(caret_, CodePoints(text_).size());
    Show();
    if (notify) OnValueChanged.Invoke(text_);
}

std::string InputField::Filter(std::string_view before, std::string_view typed,
                               std::string_view after) const {
    bool number = Content == ContentType::IntegerNumber || Content == ContentType::DecimalNumber;
    // A number's point and sign are judged against the whole text it will be, not the typed piece.
    bool hasPoint = before.find('.') != std::string_view::npos || after.find('.') != std::string_view::npos;
    // True when the insertion point lies in front of a minus sign: typing 3 at the start of "-5"
    // is refused.
    bool signAfter = number && after.starts_with('-') && before.empty();
    std::string out;
    std::size_t count = CodePoints(before).size() + CodePoints(after).size();
    for (const std::string& c : CodePoints(typed)) {
        // The count starts with the characters already on both sides. With a limit of 5 and 4
        // present, typing "ab" keeps only "a"; refused characters use up no room.
        if (CharacterLimit > 0 && count >= std::size_t(CharacterLimit)) break;
        // The cctype functions need a non-negative value, and bytes of multi-byte characters can
        // be negative as plain char.
        auto ch = static_cast<unsigned char>(c[0]);
        bool ascii = c.size() == 1;
        bool digit = ascii && std::isdigit(ch);
        bool atStart = before.empty() && out.empty();
        bool keep = true;
        switch (Content) {
            case ContentType::Standard:
            case ContentType::Password:
                // Drops ASCII control characters such as tab and newline, which keeps typed text
                // on one line.
                keep = !(ascii && std::iscntrl(ch));
                break;
            case ContentType::Pin:
                keep = digit;
                break;
            case ContentType::Alphanumeric:
                keep = ascii && std::isalnum(ch);
                break;
            case ContentType::IntegerNumber:
                keep = digit || (ch == '-' && atStart);
                break;
            case ContentType::DecimalNumber:
                keep = digit || (ch == '-' && atStart) || (ch == '.' && !hasPoint);
                // Remembered so that a second point in the same typed piece is refused too.
                if (ch == '.' && keep) hasPoint = true;
                break;
        }
        // Nothing goes in front of a number's sign.
        if (signAfter && atStart) keep = false;
        if (!keep) continue;
        out += c;
        ++count;
    }
    return out;
}

void InputField::Insert(std::string_view typed) {
    std::vector<std::string> chars = CodePoints(text_);
    caret_ = std::min(caret_, chars.size());
    auto split = chars.begin() + std::ptrdiff_t(caret_);
    std::string before = Join(std::vector<std::string>(chars.begin(), split));
    std::string after = Join(std::vector<std::string>(split, chars.end()));
    std::string added = Filter(before, typed, after);
    if (added.empty()) return;
    // Advances by what Filter let through, which may be less than was typed.
    caret_ += CodePoints(added).size();
    text_ = before + added + after;
    Show();
    OnValueChanged.Invoke(text_);
}

void InputField::EraseAt(std::size_t index) {
    std::vector<std::string> chars = CodePoints(text_);
    // Delete with the caret at the end lands here and changes nothing, so no event is raised.
    if (index >= chars.size()) return;
    chars.erase(chars.begin() + std::ptrdiff_t(index));
    text_ = Join(chars);
    Show();
    OnValueChanged.Invoke(text_);
}

void InputField::Activate() {
    // Selecting and clicking can both call this; the early return keeps the second call from
    // moving the caret or replacing the text that escape restores.
    if (focused_ || !IsInteractable() || ReadOnly) return;
    focused_ = true;
    original_ = text_;
    caret_ = CodePoints(text_).size();
    WantTextInput(true);
    Show();
}

void InputField::Deactivate() {
    if (!focused_) return;
    // Cleared before the listeners run, so a listener that calls Deactivate again returns at once
    // and OnEndEdit is not raised twice.
    focused_ = false;
    composition_.clear();
    // Ending the edit ends the input method's composition too; left in the event system it would
    // show (and be typed) in the next field edited.
    if (EventSystem* events = EventSystem::Current()) events->SetComposition({});
    WantTextInput(false);
    Show();
    OnEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEvent&) {
    Activate();
}

void InputField::OnSubmit() {
    Activate();
}

void InputField::OnEditing(std::string_view typed, std::string_view composition) {
    if (!focused_) return;
    composition_ = composition;
    if (!typed.empty()) Insert(typed);
    std::size_t length = CodePoints(text_).size();
    if (Input::GetKeyDown("Backspace") && caret_ > 0) {
        // The caret moves first, so it is both the index to erase and already right when EraseAt
        // shows the text: in "ab" with the caret at 2, it becomes 1 and "b" goes.
        --caret_;
        EraseAt(caret_);
    }
    if (Input::GetKeyDown("Delete")) EraseAt(caret_);
    if (Input::GetKeyDown("Left") && caret_ > 0) --caret_;
    if (Input::GetKeyDown("Right") && caret_ < length) ++caret_;
    if (Input::GetKeyDown("Home")) caret_ = 0;
    if (Input::GetKeyDown("End")) caret_ = CodePoints(text_).size();
    if (Input::GetKeyDown("Escape")) {
        // Restored before the edit ends, so OnEndEdit receives the original text; OnValueChanged
        // is raised first if the text differed.
        Set(original_, true);
        Deactivate();
    } else if (Input::GetKeyDown("Return") || Input::GetKeyDown("Keypad Enter")) {
        Deactivate();
    }
    Show();
}

std::string InputField::ShownText() const {
    std::vector<std::string> chars = CodePoints(text_);
    if (Content == ContentType::Password || Content == ContentType::Pin) {
        for (std::string& c : chars) c = AsteriskChar;
    }
    std::size_t at = std::min(caret_, chars.size());
    if (!composition_.empty()) chars.insert(chars.begin() + std::ptrdiff_t(at), composition_);
    return Join(chars);
}

void InputField::Show() {
    std::string shown = ShownText();
    if (Text* text = TextComponent.Get()) {
        // The player's text is shown as typed, never read as colour tags.
        text->RichText = false;
        text->SetText(shown);
        // The caret is drawn after the composition: at 2 with 3 composed characters it shows at 5.
        // A value of -1 is passed while the field is not being edited.
        text->SetCaret(focused_ ? int(caret_ + CodePoints(composition_).size()) : -1);
    }
    // The placeholder is hidden through its tint, leaving its own colour alone. A composition
    // counts as shown text and hides it too.
    if (Graphic* placeholder = Placeholder.Get()) placeholder->Tint.a = shown.empty() ? 1.0f : 0.0f;
}

// Picks up public fields changed directly, such as Content or AsteriskChar, which do not call Show
// themselves.
void InputField::OnLateStep() {
    Show();
}

}  // namespace sl
