#pragma once
/// Behaviours that an animator's states carry: told when their state is entered, each frame it
/// plays, and when it is left. Types are registered once at start-up; each animator gets its own
/// instances, with the settings that the controller file gives them.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/type_info.h"

namespace sl {

class Animator;

/// What a state is doing at the moment of asking.
struct AnimatorStateInfo {
    std::string name;
    std::string fullPath;
    /// Time in lengths of the state's motion: 1.5 is halfway through the second loop.
    float normalizedTime = 0;
    /// Seconds of one pass of the motion (at speed 1).
    float length = 0;
    float speed = 1;
    bool loop = false;
    /// The state's name or its full path "Layer.State".
    bool IsName(std::string_view n) const { return n == name || n == fullPath; }
};

class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) {}
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) {}
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) {}
};

/// Reads behaviour settings from a controller file: each problem is logged naming `where`, and
/// references are refused, since a controller belongs to no scene.
class BehaviourSettingsReader final : public FieldReader {
public:
    explicit BehaviourSettingsReader(std::string where) : where_(std::move(where)) {}
    void Error(std::string_view message) override;
    void ResolveLater(std::string path, std::function<std::optional<std::string>(SceneObject*)>) override;
    std::optional<int> LayerIndex(std::string_view name) override;
    std::string LayerName(int index) override;
    int ErrorCount() const { return errors_; }

private:
    std::string where_;
    int errors_ = 0;
};

/// The behaviour types controller files may name.
class StateBehaviourTypes {
public:
    static StateBehaviourTypes& Get();

    /// A type with settings declares them with `static void Describe(StructInfo<T>&)`.
    template <class T>
        requires std::is_base_of_v<StateBehaviour, T>
    void Add(std::string name) {
        factories_[std::move(name)] = [](const Value& settings,
                                         FieldReader& reader) -> std::unique_ptr<StateBehaviour> {
            auto behaviour = std::make_unique<T>();
            if constexpr (DescribedStruct<T>) {
                if (!FieldCodec<T>::Read(settings, *behaviour, reader)) return nullptr;
            } else if (settings.IsObject() && !settings.AsObject().empty()) {
                reader.Error("this behaviour takes no settings");
                return nullptr;
            }
            return behaviour;
        };
    }
    bool Has(std::string_view type) const { return factories_.find(type) != factories_.end(); }
    /// A new behaviour of `type` with `settings` (an object) read into it; none when the type is
    /// unknown or a setting is wrong, reported through `reader`.
    std::unique_ptr<StateBehaviour> Create(std::string_view type, const Value& settings,
                                           FieldReader& reader) const;

private:
    using Factory = std::function<std::unique_ptr<StateBehaviour>(const Value&, FieldReader&)>;
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace sl
