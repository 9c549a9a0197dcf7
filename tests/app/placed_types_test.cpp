// Every component type is placed in shipped content or, where it has no use in play, in a
// scene that a playthrough runs: a type no level data names has never run in a scene.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/component_types.h"
#include "platform/scene/type_info.h"
#include "platform/storage/files.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

/// The component types named by `"type": "..."` in every JSON file under `folder`.
void CollectPlaced(const fs::path& folder, std::set<std::string>& placed) {
    constexpr std::string_view kKey = "\"type\": \"";
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::optional<std::string> text = ReadTextFile(entry.path());
        if (!text) continue;
        for (std::size_t at = text->find(kKey); at != std::string::npos; at = text->find(kKey, at)) {
            at += kKey.size();
            const std::size_t end = text->find('"', at);
            if (end == std::string::npos) break;
            placed.insert(text->substr(at, end - at));
        }
    }
}

TEST(PlacedTypes, EveryComponentTypeRunsInSomeScene) {
    RegisterComponentTypes(TypeRegistry::Get());
    std::set<std::string> placed;
    for (const char* folder : {SL_CONTENT_DIR, SL_PLAYTHROUGHS_DIR}) CollectPlaced(folder, placed);
    std::vector<std::string> missing;
    for (const TypeInfoBase* type : TypeRegistry::Get().All()) {
        if (!placed.contains(type->Name())) missing.push_back(type->Name());
    }
    std::sort(missing.begin(), missing.end());
    std::string list;
    for (const std::string& name : missing) list += "\n  " + name;
    EXPECT_TRUE(missing.empty()) << missing.size()
                                 << " component types are placed in no scene or template:" << list;
}

}  // namespace
}  // namespace sl
