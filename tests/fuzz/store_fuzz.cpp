// A preference store file from outside: opened, then saved and opened again, which must give
// back every key with its type and value.
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz_text.h"
#include "platform/storage/files.h"
#include "platform/storage/log.h"
#include "platform/storage/pref_store.h"

namespace {

struct Value {
    sl::PrefKey key;
    std::int32_t whole = 0;
    std::uint32_t bits = 0;  // a float's, so that NaN compares
    std::string text;
    bool operator==(const Value&) const = default;
};

std::vector<Value> Read(const sl::PrefStore& store) {
    std::vector<Value> values;
    for (const sl::PrefKey& key : store.Keys()) {
        Value v;
        v.key = key;
        switch (key.Type) {
            case sl::PrefType::Int:
                v.whole = store.GetInt(key.Name);
                break;
            case sl::PrefType::Float:
                v.bits = std::bit_cast<std::uint32_t>(store.GetFloat(key.Name));
                break;
            case sl::PrefType::String:
                v.text = store.GetString(key.Name);
                break;
        }
        values.push_back(std::move(v));
    }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const fs::path folder =
        fs::temp_directory_path() / ("sightline-store-fuzz-" + std::to_string(::getpid()));
    // The folder outlives each input; it goes when the process exits.
    static const bool cleaned = (std::atexit([] {
                                     std::error_code ignored;
                                     fs::remove_all(folder, ignored);
                                 }) == 0);
    (void)cleaned;
    static const bool quiet = (sl::log::SetLevel(sl::log::Level::Error), true);
    (void)quiet;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    const fs::path file = folder / "prefs.db";
    if (!sl::WriteFileAtomic(file, sl::fuzz::AsText(data, size))) std::abort();

    std::vector<Value> first;
    {
        std::unique_ptr<sl::PrefStore> store = sl::PrefStore::Open(file);
        if (!store) return 0;
        first = Read(*store);
        // A store that read nothing may have been moved aside as damaged; write it anew.
        store->SetInt("fuzz-touched", 1);
        if (!store->Save()) std::abort();
    }
    std::unique_ptr<sl::PrefStore> again = sl::PrefStore::Open(file);
    if (!again) std::abort();
    std::vector<Value> second = Read(*again);
    auto byName = [](const Value& a, const Value& b) { return a.key.Name < b.key.Name; };
    std::sort(first.begin(), first.end(), byName);
    std::sort(second.begin(), second.end(), byName);
    std::erase_if(second, [](const Value& v) { return v.key.Name == "fuzz-touched"; });
    std::erase_if(first, [](const Value& v) { return v.key.Name == "fuzz-touched"; });
    if (first != second) std::abort();  // a saved store reads back as it was
    return 0;
}
