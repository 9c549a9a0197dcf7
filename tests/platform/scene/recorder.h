#pragma once
/// Test components that write every notification they hear into one shared log, and a fixture
/// with a running engine and an empty loaded scene.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace sl::test {

/// Lines of the form "Label.notification", in the order they happened.
inline std::vector<std::string>& Heard() {
    static std::vector<std::string> lines;
    return lines;
}

/// Logs its notifications as "<label>.<what>" (the label defaults to the object's name) and runs
/// an optional hook after each, so a test can act from inside a notification.
class Recorder : public Component {
public:
    using Hook = std::function<void(Recorder&)>;

    std::string label;
    bool logSteps = false;
    Hook onWake, onEnable, onDisable, onStart, onStep, onFixedStep, onLateStep, onDestroy;

    static void Describe(TypeInfo<Recorder>& type) {
        type.Operation("Ping", &Recorder::Ping).Operation("Say", &Recorder::Say);
    }

    void Ping() { Note("Ping"); }
    void Say(std::string text) { Note("Say " + text); }
    void Note(std::string_view what) { Heard().push_back(Label() + "." + std::string(what)); }
    std::string Label() const { return label.empty() ? Name() : label; }

    void OnWake() override { Run("wake", onWake); }
    void OnEnable() override { Run("enable", onEnable); }
    void OnDisable() override { Run("disable", onDisable); }
    void OnStart() override { Run("start", onStart); }
    void OnDestroy() override { Run("destroy", onDestroy); }
    void OnStep() override { RunStep("step", onStep); }
    void OnFixedStep() override { RunStep("fixed", onFixedStep); }
    void OnLateStep() override { RunStep("late", onLateStep); }

private:
    void Run(std::string_view what, const Hook& hook) {
        Note(what);
        if (hook) hook(*this);
    }
    void RunStep(std::string_view what, const Hook& hook) {
        if (logSteps) Note(what);
        if (hook) hook(*this);
    }
};

/// A running engine with one empty loaded scene; the shared log starts empty.
class EngineTest : public testing::Test {
protected:
    EngineTest() { Heard().clear(); }
    ~EngineTest() override { Heard().clear(); }

    /// A root object (or a child of `parent`) that is built inactive so that components and hooks
    /// can be set up before anything wakes.
    SceneObject& Inactive(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject& o = engine.CreateObject(name);
        o.SetActive(false);
        if (parent) o.SetParent(parent);
        return o;
    }
    /// A child that is active itself, under `parent`.
    SceneObject& Child(const std::string& name, SceneObject& parent) {
        SceneObject& o = engine.CreateObject(name);
        o.SetParent(&parent);
        return o;
    }
    /// Takes and clears the log.
    static std::vector<std::string> Take() { return std::exchange(Heard(), {}); }
    /// Frames of one fixed step each, unless told otherwise.
    void Frames(int count, double delta = Clock::kFixedDeltaTime) {
        for (int i = 0; i < count; ++i) engine.RunFrame(delta);
    }

    Engine engine;
    Scene& scene = engine.Scenes().CreateScene("Test");
};

using Lines = std::vector<std::string>;

}  // namespace sl::test
