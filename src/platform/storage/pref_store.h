#pragma once
/// The player's preferences and progress: one flat store of integer, float and text values.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sl {

enum class PrefType { Int, Float, String };

struct PrefKey {
    std::string Name;
    PrefType Type;

    bool operator==(const PrefKey&) const = default;
};

/// Typed key-value store kept in memory and written to one file as a whole. Writes are visible to
/// reads at once and reach the disk only on Save (or Close). A read of a key stored with another
/// type gives the default; a write with a new type replaces the old value. Main thread only.
class PrefStore {
public:
    /// Loads the store file. A missing file is an empty store; a damaged or unreadable one is moved
    /// aside (renamed with ".damaged-<time>", never deleted) with one warning, and the store
    /// starts empty. The file is written only by saves.
    static std::unique_ptr<PrefStore> Open(const std::filesystem::path& path);

    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;
    /// Saves changes not yet saved.
    ~PrefStore();

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    /// True for any stored value, the empty text included.
    bool HasKey(std::string_view key) const;
    std::optional<PrefType> TypeOf(std::string_view key) const;
    /// Every key with its type, sorted by name.
    std::vector<PrefKey> Keys() const;

    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// How often the store has been emptied: a holder of a key can tell it was wiped under it.
    uint64_t WipeCount() const { return wipes_; }

    /// Writes the whole store so that the file holds the old state or the new one, whenever the
    /// process dies. A failure writes one error line naming the file and returns false; the file
    /// keeps the previous save and the values in memory stay.
    bool Save();
    /// Saves when something changed since the last successful save; the owner calls it at quit.
    bool Close();

    const std::filesystem::path& Path() const { return path_; }

private:
    using Value = std::variant<int32_t, float, std::string>;

    explicit PrefStore(std::filesystem::path path);
    void Load();
    template <class T>
    void Set(std::string_view key, T value);
    const Value* Find(std::string_view key) const;

    std::filesystem::path path_;
    std::map<std::string, Value, std::less<>> values_;
    bool changed_ = false;
    uint64_t wipes_ = 0;
};

}  // namespace sl
