/*
 * Turns a record into JSON text and reads one back. Both writers pass their member values through
 * JsonQuote, which decodes UTF-8 one code point at a time and escapes whatever is not printable
 * ASCII. Parse lets ParseFlatJson split the text, then copies the known members into a fresh
 * record. Constructing a record, even for parsing, advances the shared id counter.
 */
#include "online/tcp_message.h"

#include <fmt/format.h>

#include <cstdint>

#include "platform/net/flat_json.h"
#include "platform/scene/run_wide.h"

namespace sl {
namespace {

RunWide<std::int64_t> id_counter(0);

/// The next code point of UTF-8 text; a malformed byte reads as U+FFFD and is skipped.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that cannot
    // start a sequence.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (extra == 0) {
        ++i;
        return lead;
    }
    // A sequence cut off by the end of the text also advances one byte, so its remaining bytes are
    // tried again as leads.
    if (extra < 0 || i + extra >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead's payload bits. For bytes C3 A9, extra is 1 and the mask 1F, so cp
    // starts at 3 and becomes (3 << 6) | 29 = E9 in hex.
    char32_t cp = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    i += extra + 1;
    return cp;
}

void AppendUnit(std::string& out, unsigned unit) {
    out += fmt::format("\\u{:04X}", unit);
}

}  // namespace

std::string JsonQuote(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = NextCodePoint(text, i);
        switch (cp) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (cp < 32 || (cp > 126 && cp < 0x10000)) {
                    AppendUnit(out, unsigned(cp));
                } else if (cp >= 0x10000) {
                    // Beyond the basic plane the text is two UTF-16 units.
                    char32_t v = cp - 0x10000;
                    // For U+1F600, v is F600, giving D800 + 3D = D83D and DE00.
                    AppendUnit(out, unsigned(0xD800 + (v >> 10)));
                    AppendUnit(out, unsigned(0xDC00 + (v & 0x3FF)));
                } else {
                    out += char(cp);
                }
        }
    }
    out += '"';
    return out;
}

TCP_Message::TCP_Message() : id(std::to_string((*id_counter)++)) {}

// Delegating takes exactly one id from the counter.
TCP_Message::TCP_Message(std::string h, std::string d) : TCP_Message() {
    head = std::move(h);
    data = std::move(d);
}

std::string TCP_Message::ToJson() const {
    return "{\"head\":" + JsonQuote(head) + ",\"data\":" + JsonQuote(data) + ",\"id\":" + JsonQuote(id) +
           ",\"reply\":" + JsonQuote(reply) + "}";
}

std::string TCP_Message::ToJsonWithoutData() const {
    return "{\"head\":" + JsonQuote(head) + ",\"id\":" + JsonQuote(id) + ",\"reply\":" + JsonQuote(reply) +
           "}";
}

std::optional<TCP_Message> TCP_Message::Parse(std::string_view text, std::string& error) {
    auto members = ParseFlatJson(text, &error);
    if (!members) return std::nullopt;
    // The id taken here survives when the text has no id member or a null one.
    TCP_Message message;
    for (auto [name, field] : {std::pair{"head", &TCP_Message::head}, std::pair{"data", &TCP_Message::data},
                               std::pair{"id", &TCP_Message::id}, std::pair{"reply", &TCP_Message::reply}}) {
        auto it = members->find(name);
        if (it == members->end() || it->second.kind == FlatJsonValue::Kind::Null) continue;
        if (it->second.kind != FlatJsonValue::Kind::String) {
            error = std::string("member \"") + name + "\" is not a string";
            return std::nullopt;
        }
        message.*field = it->second.text;
    }
    return message;
}

}  // namespace sl
