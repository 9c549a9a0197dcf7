#pragma once
/// The marks a dialogue line's speaker field may carry: "delay&name", "name_seconds" (the line
/// advances by itself) or "name#key" (the line waits for that key). "_" is looked at before "#".

#include <string>
#include <string_view>

namespace sl {

struct SpeakerMarks {
    /// The line's key when the field names none.
    static constexpr int kNoKey = -1;

    std::string name;
    /// Seconds with the panel hidden before the line shows.
    float delay = 0;
    /// Seconds after which the line advances by itself; 0: it waits.
    float duration = 0;
    int continueKey = kNoKey;

    /// A mark whose number does not parse (in any locale) is logged and counts as absent; the
    /// name and the line stay.
    static SpeakerMarks Parse(std::string_view field);
};

}  // namespace sl
