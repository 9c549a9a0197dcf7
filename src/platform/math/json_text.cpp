#include "platform/math/json_text.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <span>
#include <vector>

#include "platform/math/number_text.h"

namespace sl {
namespace {

/// A vector's text is under a hundred bytes; far longer input is not one.
constexpr std::size_t kMaxTextLength = 4096;
/// Rotations shorter than this carry no direction to normalise.
constexpr float kMinQuatLengthSq = 1e-6f;
/// Rotations this close to unit length are returned exactly as written.
constexpr float kUnitLengthSqTolerance = 1e-6f;

std::string NumberText(float value) {
    if (!std::isfinite(value)) return "null";
    std::string text = FormatFloat(value);
    if (text.find_first_of(".E") == std::string::npos) text += ".0";
    return text;
}

template <std::size_t N>
std::string ObjectText(const std::array<const char*, N>& names, const std::array<float, N>& values) {
    std::string out = "{";
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) out += ',';
        out += '"';
        out += names[i];
        out += "\":";
        out += NumberText(values[i]);
    }
    out += '}';
    return out;
}

/// Collects the named numbers of one top-level JSON object while it is parsed. Numbers are read
/// from their own text so that no rounding through double can change a float.
class FieldCollector final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit FieldCollector(std::span<const char* const> names) : names_(names), values_(names.size()) {}

    /// The fields in name order once each was given a usable number last.
    std::optional<std::vector<float>> Values() const {
        std::vector<float> out;
        for (const auto& value : values_) {
            if (!value) return std::nullopt;
            out.push_back(*value);
        }
        return out;
    }

    bool null() override { return Other(); }
    bool boolean(bool) override { return Other(); }
    bool number_integer(number_integer_t value) override { return Number(static_cast<float>(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Number(static_cast<float>(value)); }
    bool number_float(number_float_t, const string_t& text) override { return Number(ParseFloat(text)); }
    bool string(string_t&) override { return Other(); }
    bool binary(binary_t&) override { return Other(); }
    bool start_object(std::size_t) override {
        if (depth_ == 0 && started_) return false;
        started_ = true;
        if (depth_ == 1) Other();
        ++depth_;
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        if (depth_ == 0) return false;
        if (depth_ == 1) Other();
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool key(string_t& name) override {
        if (depth_ != 1) return true;
        field_ = -1;
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (name == names_[i]) field_ = static_cast<int>(i);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    bool Number(std::optional<float> value) {
        if (depth_ == 0) return false;
        if (depth_ == 1 && field_ >= 0) values_[static_cast<std::size_t>(field_)] = value;
        return true;
    }
    /// A value that is no number: fine for other members, spoils a named one.
    bool Other() {
        if (depth_ == 0) return false;
        if (depth_ == 1 && field_ >= 0) values_[static_cast<std::size_t>(field_)].reset();
        return true;
    }

    std::span<const char* const> names_;
    std::vector<std::optional<float>> values_;
    int depth_ = 0;
    int field_ = -1;
    bool started_ = false;
};

std::optional<std::vector<float>> ReadObject(std::string_view text, std::span<const char* const> names) {
    if (text.size() > kMaxTextLength) return std::nullopt;
    FieldCollector collector(names);
    if (!nlohmann::json::sax_parse(text, &collector)) return std::nullopt;
    return collector.Values();
}

constexpr std::array<const char*, 3> kVectorNames{"x", "y", "z"};
constexpr std::array<const char*, 4> kQuatNames{"x", "y", "z", "w"};

}  // namespace

std::string ToJsonText(Vec3 v) {
    return ObjectText(kVectorNames, std::array<float, 3>{v.x, v.y, v.z});
}

std::string ToJsonText(Quat q) {
    return ObjectText(kQuatNames, std::array<float, 4>{q.x, q.y, q.z, q.w});
}

std::optional<Vec3> Vec3FromJsonText(std::string_view text) {
    auto values = ReadObject(text, kVectorNames);
    if (!values) return std::nullopt;
    return Vec3((*values)[0], (*values)[1], (*values)[2]);
}

std::optional<Quat> QuatFromJsonText(std::string_view text) {
    auto values = ReadObject(text, kQuatNames);
    if (!values) return std::nullopt;
    const std::vector<float>& v = *values;
    Quat q(v[3], v[0], v[1], v[2]);
    float lengthSq = glm::dot(q, q);
    if (!(lengthSq >= kMinQuatLengthSq)) return std::nullopt;
    if (std::abs(lengthSq - 1.0f) > kUnitLengthSqTolerance) q = glm::normalize(q);
    return q;
}

}  // namespace sl
