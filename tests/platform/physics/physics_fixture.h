#pragma once
/// A running engine with a physics world and one empty scene, helpers that build shapes, and a
/// component that logs the contacts its object hears.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace sl::test {

/// Lines "Object.Notice:Other" in the order heard.
inline std::vector<std::string>& ContactLines() {
    static std::vector<std::string> lines;
    return lines;
}

/// Logs every contact notice its object receives, naming the other collider's object.
class ContactLog final : public Component {
public:
    std::vector<Collision> collisions;  // copies of the solid notices, pointers not to be kept

    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { Solid("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Solid("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Solid("CollisionExit", c); }

private:
    void Note(const char* what, const Collider& other) {
        ContactLines().push_back(Name() + "." + what + ":" + other.Name());
    }
    void Solid(const char* what, const Collision& c) {
        Note(what, *c.collider);
        collisions.push_back(c);
    }
};

class PhysicsTest : public testing::Test {
protected:
    PhysicsTest() {
        RegisterPhysicsTypes(TypeRegistry::Get());
        ContactLines().clear();
    }

    SceneObject& Object(const std::string& name, Vec3 position = Vec3(0), SceneObject* parent = nullptr) {
        SceneObject& o = engine.CreateObject(name);
        if (parent) o.SetParent(parent, false);
        o.GetTransform().SetLocalPosition(position);
        return o;
    }
    BoxCollider& Box(const std::string& name, Vec3 position, Vec3 size, SceneObject* parent = nullptr) {
        auto& box = Object(name, position, parent).AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    SphereCollider& Ball(const std::string& name, Vec3 position, float radius) {
        auto& ball = Object(name, position).AddComponent<SphereCollider>();
        ball.SetRadius(radius);
        return ball;
    }
    /// A fixed step per frame.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(Clock::kFixedDeltaTime);
    }
    static std::vector<std::string> TakeLines() { return std::exchange(ContactLines(), {}); }

    Engine engine;
    PhysicsWorld& world = engine.AddSystem<PhysicsWorld>();
    Scene& scene = engine.Scenes().CreateScene("Test");
};

}  // namespace sl::test
