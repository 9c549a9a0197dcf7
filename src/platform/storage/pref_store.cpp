/*
 * Holds typed values in a sorted map and keeps them on disk as an SQLite database that is read
 * whole and written whole. Open loads through ReadStoreFile, and a file that fails to read is
 * renamed before the store starts empty. Setters and deletes touch the map and mark it changed;
 * Save builds a fresh database image in memory and hands its bytes to WriteFileAtomic, so SQLite
 * opens the real file only for reading. The order int, float, text is shared by PrefType, the
 * variant and kTypeNames, and casts between them depend on it.
 */
#include "platform/storage/pref_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "platform/storage/files.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

// The value column has no declared type, so SQLite keeps each value as bound: no REAL column
// turning -0.0 into the integer 0.
constexpr const char* kSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT key, type, value FROM prefs";
constexpr const char* kInsert = "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)";
// Indexed by PrefType.
constexpr std::string_view kTypeNames[] = {"int", "float", "text"};

// SQLite refuses to close a connection that still has statements, so a Statement must be declared
// after its Db and is then destroyed first.
struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// The view points into SQLite's memory and holds only until the next step or finalize of the
// statement. The text call comes before the byte count, which then measures the UTF-8 form.
std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string_view();
}

std::optional<PrefType> TypeNamed(std::string_view name) {
    for (size_t i = 0; i < std::size(kTypeNames); ++i)
        if (kTypeNames[i] == name) return static_cast<PrefType>(i);
    return std::nullopt;
}

using ValueMap = std::map<std::string, std::variant<int32_t, float, std::string>, std::less<>>;

/// The value of the current row, or none when the row does not hold what its type says.
std::optional<ValueMap::mapped_type> ReadValue(sqlite3_stmt* row, PrefType type) {
    // Read before the value, since SQLite leaves the type undefined after a conversion.
    const int storage = sqlite3_column_type(row, 2);
    switch (type) {
        case PrefType::Int: {
            if (storage != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 value = sqlite3_column_int64(row, 2);
            // 2147483648 fits SQLite's 64 bits but not int32_t; it is refused instead of wrapping
            // to a negative number.
            if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
                return std::nullopt;
            return static_cast<int32_t>(value);
        }
        case PrefType::Float:
            // SQLite keeps a NaN as NULL.
            if (storage == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
            if (storage != SQLITE_FLOAT) return std::nullopt;
            return static_cast<float>(sqlite3_column_double(row, 2));
        case PrefType::String:
            if (storage != SQLITE_TEXT) return std::nullopt;
            return std::string(ColumnText(row, 2));
    }
    return std::nullopt;
}

/// Reads a whole store file; on failure `problem` says why.
std::optional<ValueMap> ReadStoreFile(const fs::path& path, std::string& problem) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Owned before the result is checked, because a failed open usually still returns a handle
    // that must be closed.
    Db db(raw);
    if (opened != SQLITE_OK) {
        problem = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened);
        return std::nullopt;
    }
    sqlite3_stmt* rawStatement = nullptr;
    if (sqlite3_prepare_v2(db.get(), kSelect, -1, &rawStatement, nullptr) != SQLITE_OK) {
        problem = sqlite3_errmsg(db.get());
        return std::nullopt;
    }
    Statement select(rawStatement);
    ValueMap values;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        const std::string_view key = ColumnText(select.get(), 0);
        const std::optional<PrefType> type = TypeNamed(ColumnText(select.get(), 1));
        std::optional<ValueMap::mapped_type> value;
        if (type && sqlite3_column_type(select.get(), 0) == SQLITE_TEXT)
            value = ReadValue(select.get(), *type);
        // One bad row rejects the whole file, so Load never starts with part of a store.
        if (!value) {
            problem = fmt::format("key \"{}\" holds no valid value", key);
            return std::nullopt;
        }
        // The map copies the key here; the view into the row ends with the next step.
        values.emplace(key, std::move(*value));
    }
    // The loop also ends on an error; without this test a file unreadable halfway would pass as a
    // shorter store.
    if (step != SQLITE_DONE) {
        problem = sqlite3_errmsg(db.get());
        return std::nullopt;
    }
    return values;
}

/// The whole store as the bytes of an SQLite database, built in memory.
std::optional<std::string> BuildImage(const ValueMap& values, std::string& problem) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    // Reads the connection's latest error, so it has to run right after the call that failed.
    auto fail = [&] {
        problem = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened);
        return std::nullopt;
    };
    if (opened != SQLITE_OK) return fail();
    if (sqlite3_exec(db.get(), kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    if (sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    sqlite3_stmt* rawStatement = nullptr;
    if (sqlite3_prepare_v2(db.get(), kInsert, -1, &rawStatement, nullptr) != SQLITE_OK) return fail();
    Statement insert(rawStatement);
    for (const auto& [key, value] : values) {
        // SQLITE_STATIC makes no copy: the bytes must stay in place until the step, which holds
        // because the map is not changed here.
        sqlite3_bind_text(insert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const std::string_view typeName = kTypeNames[value.index()];
        sqlite3_bind_text(insert.get(), 2, typeName.data(), static_cast<int>(typeName.size()), SQLITE_STATIC);
        if (const auto* i = std::get_if<int32_t>(&value)) sqlite3_bind_int64(insert.get(), 3, *i);
        if (const auto* f = std::get_if<float>(&value)) sqlite3_bind_double(insert.get(), 3, *f);
        if (const auto* s = std::get_if<std::string>(&value))
            sqlite3_bind_text64(insert.get(), 3, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
        if (sqlite3_step(insert.get()) != SQLITE_DONE) return fail();
        // A statement that has been stepped takes no new bindings until it is reset.
        sqlite3_reset(insert.get());
    }
    if (sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    sqlite3_int64 size = 0;
    unsigned char* image = sqlite3_serialize(db.get(), "main", &size, 0);
    if (!image) return fail();
    // With flags 0 SQLite returns a buffer the caller must free, so it is copied and released.
    std::string bytes(reinterpret_cast<const char*>(image), static_cast<size_t>(size));
    sqlite3_free(image);
    return bytes;
}

std::string LocalTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

/// A name beside the damaged file that nothing uses yet, so no earlier damaged file is replaced.
fs::path AsideName(const fs::path& path) {
    const std::string base = path.string() + ".damaged-" + LocalTimeStamp();
    fs::path aside = base;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as taken. A second file
    // in the same second gets "-2", the next "-3".
    for (int attempt = 2; fs::exists(fs::symlink_status(aside, ec)); ++attempt)
        aside = base + "-" + std::to_string(attempt);
    return aside;
}

}  // namespace

std::unique_ptr<PrefStore> PrefStore::Open(const fs::path& path) {
    std::unique_ptr<PrefStore> store(new PrefStore(path));
    store->Load();
    return store;
}

PrefStore::PrefStore(fs::path path) : path_(std::move(path)) {}

// The result of Close is dropped here; a failed save shows only in the log.
PrefStore::~PrefStore() {
    Close();
}

void PrefStore::Load() {
    struct stat info {};
    // Only a path that does not exist returns quietly; after another stat failure the read is
    // still tried, and its error gives the reason for the warning.
    if (::stat(path_.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) return;
    std::string problem;
    if (std::optional<ValueMap> loaded = ReadStoreFile(path_, problem)) {
        // Assigned only after a full read, and changed_ stays false, so opening alone never causes
        // a save.
        values_ = std::move(*loaded);
        return;
    }
    const fs::path aside = AsideName(path_);
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec)
        log::Warn("preference file {} is damaged ({}) and cannot be moved aside ({}); starting empty",
                  path_.string(), problem, ec.message());
    else
        log::Warn("preference file {} is damaged ({}); moved it to {} and starting empty", path_.string(),
                  problem, aside.string());
}

template <class T>
void PrefStore::Set(std::string_view key, T value) {
    // std::less<> lets the map search by string_view; a key string is built only for a new key.
    // Assigning to the variant also replaces the type.
    if (auto it = values_.find(key); it != values_.end())
        it->second = std::move(value);
    else
        values_.emplace(key, std::move(value));
    // Set even when the value is the same as before.
    changed_ = true;
}

void PrefStore::SetInt(std::string_view key, int32_t value) {
    Set(key, value);
}
void PrefStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void PrefStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

// Null for a missing key. The pointer stays good until that key is erased or the map cleared.
const PrefStore::Value* PrefStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int32_t PrefStore::GetInt(std::string_view key, int32_t fallback) const {
    const Value* value = Find(key);
    // get_if gives null for another type, so a stored float 2.5 read as an int yields the fallback
    // and not 2.
    const auto* i = value ? std::get_if<int32_t>(value) : nullptr;
    return i ? *i : fallback;
}

float PrefStore::GetFloat(std::string_view key, float fallback) const {
    const Value* value = Find(key);
    const auto* f = value ? std::get_if<float>(value) : nullptr;
    return f ? *f : fallback;
}

std::string PrefStore::GetString(std::string_view key, std::string_view fallback) const {
    const Value* value = Find(key);
    const auto* s = value ? std::get_if<std::string>(value) : nullptr;
    return s ? *s : std::string(fallback);
}

bool PrefStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

std::optional<PrefType> PrefStore::TypeOf(std::string_view key) const {
    const Value* value = Find(key);
    if (!value) return std::nullopt;
    return static_cast<PrefType>(value->index());
}

std::vector<PrefKey> PrefStore::Keys() const {
    std::vector<PrefKey> keys;
    keys.reserve(values_.size());
    for (const auto& [name, value] : values_) keys.push_back({name, static_cast<PrefType>(value.index())});
    return keys;
}

void PrefStore::DeleteKey(std::string_view key) {
    if (const auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        changed_ = true;
    }
}

void PrefStore::DeleteAll() {
    if (!values_.empty()) changed_ = true;
    values_.clear();
    // Counted even when the store was already empty; DeleteKey never counts, even for the last
    // key.
    ++wipes_;
}

bool PrefStore::Save() {
    std::string problem;
    const std::optional<std::string> image = BuildImage(values_, problem);
    if (!image) {
        log::Error("cannot save preferences to {}: {}", path_.string(), problem);
        return false;
    }
    // The atomic write logs its own failure, naming the file.
    if (!WriteFileAtomic(path_, *image)) return false;
    // Cleared only once the file is written, so after a failed save Close or the destructor tries
    // again.
    changed_ = false;
    return true;
}

bool PrefStore::Close() {
    return !changed_ || Save();
}

}  // namespace sl
