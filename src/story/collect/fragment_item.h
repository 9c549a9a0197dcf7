#pragma once
/// The record a taken fragment hands to the video pack. Compared by identity: a fragment removes
/// exactly the record it added.

#include <memory>
#include <string>

namespace sl {

struct FragmentItem {
    int VideoId = 0;
    /// -1: the part that completes the video with the parts gathered so far.
    int PartId = 0;
    /// Picture name of the video, shown in the pack's slot.
    std::string Icon;
    std::string Desc;
};

using FragmentItemRef = std::shared_ptr<FragmentItem>;

}  // namespace sl
