/*
 * Cuts the marks off a speaker field one after another and keeps what is left as the name. A mark
 * is removed even when its number does not parse, so "Bob_x" gives the name "Bob" and no duration.
 * The work is done on views into the caller's field; only the name is copied, so the result
 * outlives the input.
 */
#include "story/dialogue/speaker_marks.h"

#include <optional>
#include <vector>

#include "core/files/text_split.h"
#include "platform/math/number_text.h"
#include "platform/storage/log.h"

namespace sl {

namespace {
constexpr char kDelayMark = '&';
constexpr char kDurationMark = '_';
constexpr char kKeyMark = '#';

/// The first two pieces of the field split at `mark`; the rest is dropped.
std::pair<std::string_view, std::string_view> SplitMark(std::string_view field, char mark) {
    // The mark must occur in the field, because parts[1] is read without a check; Parse tests with
    // find first.
    const std::vector<std::string_view> parts = SplitText(field, mark);
    return {parts[0], parts[1]};
}

template <class T, class Parser>
T NumberOrAbsent(std::string_view field, std::string_view piece, Parser parse, T absent) {
    const std::optional<T> value = parse(piece);
    if (value) return *value;
    log::Warn("dialogue speaker \"{}\": \"{}\" is not a number; the mark is ignored", field, piece);
    return absent;
}
}  // namespace

SpeakerMarks SpeakerMarks::Parse(std::string_view field) {
    SpeakerMarks marks;
    const std::string_view whole = field;
    // The delay goes first because it stands in front of the name: "1.5&Bob_3" leaves "Bob_3",
    // which then gives name "Bob" and duration 3.
    if (field.find(kDelayMark) != std::string_view::npos) {
        const auto [delay, rest] = SplitMark(field, kDelayMark);
        marks.delay = NumberOrAbsent<float>(
            whole, delay, [](std::string_view t) { return ParseFloat(t); }, 0.0f);
        field = rest;
    }
    if (field.find(kDurationMark) != std::string_view::npos) {
        const auto [name, seconds] = SplitMark(field, kDurationMark);
        marks.duration = NumberOrAbsent<float>(
            whole, seconds, [](std::string_view t) { return ParseFloat(t); }, 0.0f);
        field = name;
    } else if (field.find(kKeyMark) != std::string_view::npos) {
        const auto [name, key] = SplitMark(field, kKeyMark);
        marks.continueKey = NumberOrAbsent<int>(whole, key, ParseInt, kNoKey);
        field = name;
    }
    marks.name = std::string(field);
    return marks;
}

}  // namespace sl
