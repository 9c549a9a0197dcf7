// The small text formats from outside, each parsed on its own: dialogue lines and speaker marks,
// stored lists, snapshot names and values. Parsing must never fail hard, and what the stored-list
// formats write must parse back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/checkpoint_snapshot_files.h"
#include "core/files/text_split.h"
#include "core/pref_list_encoding.h"
#include "fuzz_game.h"
#include "platform/storage/log.h"
#include "story/dialogue/dialogue_file.h"
#include "story/dialogue/speaker_marks.h"
#include "ui/checkpoints_menu.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // What the parsers log about a bad input is expected: hundreds of lines a second otherwise.
    static const bool quiet = (sl::log::SetLevel(sl::log::Level::Error), true);
    (void)quiet;
    const std::string_view text = sl::fuzz::AsText(data, size);
    for (std::string_view element : sl::DialogueFile::Elements(text)) {
        if (auto line = sl::DialogueFile::LineOf(element)) (void)sl::SpeakerMarks::Parse(line->speaker);
    }
    (void)sl::SpeakerMarks::Parse(text);
    (void)sl::WithoutCarriageReturns(text);
    (void)sl::CheckpointSnapshotFiles::ParseName(text);
    (void)sl::CheckpointsMenu::ValueType(text);

    const std::vector<int> ids = sl::PrefListEncoding::ParseIds(text);
    if (sl::PrefListEncoding::ParseIds(sl::PrefListEncoding::FormatIds(ids)) != ids) std::abort();
    std::vector<float> floats;
    sl::PrefListEncoding::ParseFloatsInto(text, floats);
    (void)sl::PrefListEncoding::ParseVectors(text, 3);
    (void)sl::PrefListEncoding::ParsePortStates(text);
    return 0;
}
