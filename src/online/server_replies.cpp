/*
 * Turns the account server's JSON text into typed reply records. Each Read parses the text into a
 * flat member map, then ReadInt and ReadText copy one member at a time into a default-built
 * record. The first failure ends the read, and the partly filled record is discarded.
 */
#include "online/server_replies.h"

#include <cmath>
#include <limits>
#include <map>

#include "platform/net/flat_json.h"

namespace sl {
namespace {

using Members = std::map<std::string, FlatJsonValue>;

/// An integer member; a fraction, a value beyond int or a non-number is an error.
bool ReadInt(const Members& m, const char* name, int& out, std::string& error) {
    auto it = m.find(name);
    // An absent or null member counts as read and leaves out untouched, so the record's default
    // stands.
    if (it == m.end() || it->second.kind == FlatJsonValue::Kind::Null) return true;
    const double v = it->second.number;
    // These checks come before the cast because converting an out-of-range double to int is
    // undefined. 18.0 passes as 18; 18.5 and 2147483648 are refused.
    if (it->second.kind != FlatJsonValue::Kind::Number || v != std::floor(v) ||
        v < double(std::numeric_limits<int>::min()) || v > double(std::numeric_limits<int>::max())) {
        error = std::string("member \"") + name + "\" is not an integer";
        return false;
    }
    out = int(v);
    return true;
}

bool ReadText(const Members& m, const char* name, std::string& out, std::string& error) {
    auto it = m.find(name);
    if (it == m.end() || it->second.kind == FlatJsonValue::Kind::Null) return true;
    if (it->second.kind != FlatJsonValue::Kind::String) {
        error = std::string("member \"") + name + "\" is not text";
        return false;
    }
    out = it->second.text;
    return true;
}

}  // namespace

std::optional<TSLoginReturn> TSLoginReturn::Read(const std::string& text, std::string& error) {
    auto m = ParseFlatJson(text, &error);
    if (!m) return std::nullopt;
    TSLoginReturn r;
    // The chain stops at the first bad member, so error names that one and later reads cannot
    // overwrite it.
    bool ok = ReadInt(*m, "type", r.type, error) && ReadInt(*m, "status", r.status, error) &&
              ReadInt(*m, "age", r.age, error) && ReadInt(*m, "playertime", r.playertime, error) &&
              ReadText(*m, "data", r.data, error) && ReadInt(*m, "accountlv", r.accountlv, error);
    if (!ok) return std::nullopt;
    return r;
}

std::optional<TSAuthent> TSAuthent::Read(const std::string& text, std::string& error) {
    auto m = ParseFlatJson(text, &error);
    if (!m) return std::nullopt;
    TSAuthent r;
    if (!ReadText(*m, "respCode", r.respCode, error) || !ReadInt(*m, "age", r.age, error))
        return std::nullopt;
    return r;
}

}  // namespace sl
