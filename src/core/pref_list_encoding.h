#pragma once
/// The text forms of the level state in the preference store: id sets and lists ("3,0,7,"),
/// vector lists (JSON texts each followed by "|"), float lists ("-1,12.5,") and port-state maps
/// ("2:1,5:0,"). Readers skip unreadable parts one by one.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/types.h"

namespace sl {

struct PrefListEncoding {
    /// Each id's decimal text followed by ",".
    template <class Ids>
    static std::string FormatIds(const Ids& ids) {
        std::string text;
        for (int id : ids) AppendId(text, id);
        return text;
    }
    /// The decimal integers between the ","; empty, blank and other parts are skipped.
    static std::vector<int> ParseIds(std::string_view text);

    static std::string FormatVectors(const std::vector<Vec3>& vectors);
    /// The entries of a list with exactly `count` of them (count + 1 parts), each none when it is
    /// not a vector; nothing for any other count.
    static std::optional<std::vector<std::optional<Vec3>>> ParseVectors(std::string_view text,
                                                                        std::size_t count);

    static std::string FormatFloats(const std::vector<float>& values);
    /// Writes each part that is a number into the entry at its position; parts beyond the end of
    /// `values` are ignored.
    static void ParseFloatsInto(std::string_view text, std::vector<float>& values);

    template <class Status>
    static std::string FormatPortStates(const std::map<int, Status>& states) {
        std::string text;
        for (const auto& [id, status] : states) AppendPortState(text, id, static_cast<int>(status));
        return text;
    }
    /// Pairs of id and status; a part without ":" or with a non-number is skipped.
    static std::vector<std::pair<int, int>> ParsePortStates(std::string_view text);

private:
    static void AppendId(std::string& text, int id);
    static void AppendPortState(std::string& text, int id, int status);
};

}  // namespace sl
