#pragma once
/// One record of the account-server protocol, in either direction, and its JSON text.

#include <optional>
#include <string>
#include <string_view>

namespace sl {

struct TCP_Message {
    std::string head;
    std::string data;
    /// The record counter's value when the record was made.
    std::string id;
    /// Empty in client records; in server records the id of the client record answered.
    std::string reply;

    /// Takes the next id of the run's record counter.
    TCP_Message();
    TCP_Message(std::string head, std::string data);

    /// {"head":..,"data":..,"id":..,"reply":..}, pure ASCII: non-ASCII as upper-case \u escapes.
    std::string ToJson() const;
    /// The same text without the `data` member, for log lines of records that carry secrets.
    std::string ToJsonWithoutData() const;
    /// Reads members by name (others ignored, missing ones keep their defaults); nullopt with
    /// `error` set for text that is not an object or a member that is not a string or null.
    static std::optional<TCP_Message> Parse(std::string_view text, std::string& error);
};

/// `text` as a JSON string literal in the protocol's escaping.
std::string JsonQuote(std::string_view text);

}  // namespace sl
