#pragma once
/// A small JSON-shaped value: what scene files, the drive tool and named messages carry.
/// Objects keep their key order so printed values read like the files they came from.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sl {

class Value {
public:
    using Array = std::vector<Value>;
    using Object = std::vector<std::pair<std::string, Value>>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    Value(int n) : data_(double(n)) {}
    Value(float n) : data_(double(n)) {}
    Value(double n) : data_(n) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}
    Value(Array a) : data_(std::move(a)) {}
    Value(Object o) : data_(std::move(o)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(data_); }
    bool IsBool() const { return std::holds_alternative<bool>(data_); }
    bool IsNumber() const { return std::holds_alternative<double>(data_); }
    bool IsString() const { return std::holds_alternative<std::string>(data_); }
    bool IsArray() const { return std::holds_alternative<Array>(data_); }
    bool IsObject() const { return std::holds_alternative<Object>(data_); }

    bool AsBool() const { return std::get<bool>(data_); }
    double AsNumber() const { return std::get<double>(data_); }
    const std::string& AsString() const { return std::get<std::string>(data_); }
    const Array& AsArray() const { return std::get<Array>(data_); }
    Array& AsArray() { return std::get<Array>(data_); }
    const Object& AsObject() const { return std::get<Object>(data_); }
    Object& AsObject() { return std::get<Object>(data_); }

    /// Member of an object value, or nullptr.
    const Value* Find(std::string_view key) const;
    /// Sets or appends a member; turns a null value into an object.
    Value& Set(std::string key, Value value);

    /// Compact JSON text; numbers in their shortest round-trip form.
    std::string ToJson() const;
    /// Parses JSON text; on failure returns nullopt and a message with line and column.
    static std::optional<Value> ParseJson(std::string_view text, std::string* error = nullptr);

    friend bool operator==(const Value&, const Value&) = default;

private:
    std::variant<std::monostate, bool, double, std::string, Array, Object> data_;
};

}  // namespace sl
