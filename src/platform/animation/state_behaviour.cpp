/*
 * Builds state behaviours by type name: the shared registry finds the factory, which reads the
 * settings through a reader that counts and logs each problem.
 */
#include "platform/animation/state_behaviour.h"

#include "platform/scene/engine.h"
#include "platform/storage/log.h"

namespace sl {

void BehaviourSettingsReader::Error(std::string_view message) {
    ++errors_;
    log::Error("{}: {}", where_, message);
}

// The callback is dropped unused; the reference only adds to the error count.
void BehaviourSettingsReader::ResolveLater(std::string path,
                                           std::function<std::optional<std::string>(SceneObject*)>) {
    Error("\"" + path + "\": a behaviour cannot refer to scene objects");
}

// A negative index from the engine becomes an empty result, as does a missing engine.
std::optional<int> BehaviourSettingsReader::LayerIndex(std::string_view name) {
    if (!Engine::Exists()) return std::nullopt;
    int index = Engine::Current().Layers().Index(name);
    return index < 0 ? std::nullopt : std::optional<int>(index);
}

// Without an engine the number itself serves as the name, so 3 gives "3".
std::string BehaviourSettingsReader::LayerName(int index) {
    return Engine::Exists() ? Engine::Current().Layers().Name(index) : std::to_string(index);
}

StateBehaviourTypes& StateBehaviourTypes::Get() {
    static StateBehaviourTypes types;
    return types;
}

std::unique_ptr<StateBehaviour> StateBehaviourTypes::Create(std::string_view type, const Value& settings,
                                                            FieldReader& reader) const {
    // The map's transparent comparison lets a string_view be looked up without building a string.
    auto it = factories_.find(type);
    if (it == factories_.end()) {
        reader.Error("unknown behaviour type \"" + std::string(type) + "\"");
        return nullptr;
    }
    return it->second(settings, reader);
}

}  // namespace sl
