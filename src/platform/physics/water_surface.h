#pragma once
/// A strip of water seen from the side: a row of wave columns across the object's local x, at the
/// object's height, as broad as `size.y` along its local z. Registered bodies float on it, a
/// current can push them, and a body that drops into it splashes: the water sends its object
/// "OnWaterSplash" (no receiver needed) once per entry and throws up the columns it hit.
///
/// The water draws itself through a `MeshRenderer` on its object, whose mesh it rewrites every
/// frame from the columns and a travelling ripple, so it shows moving water even at rest. The rest
/// height is the object's own, read every step, so whatever moves the object moves the water.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/mesh.h"
#include "platform/scene/ref.h"

namespace sl {

class Collider;
template <class T>
class TypeInfo;

/// Where the current runs: along the surface (left, right) or out of and into it (up, down).
enum class WaterFlowDirection { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

template <>
struct EnumNames<WaterFlowDirection> {
    static constexpr std::pair<std::string_view, WaterFlowDirection> kNames[] = {
        {"None", WaterFlowDirection::None},
        {"Up", WaterFlowDirection::Up},
        {"Down", WaterFlowDirection::Down},
        {"Left", WaterFlowDirection::Left},
        {"Right", WaterFlowDirection::Right}};
};

/// Left and right swap; the others stay.
WaterFlowDirection OppositeAlongSurface(WaterFlowDirection direction);

class WaterSurface final : public Component {
public:
    /// Width along local x and breadth along local z.
    Vec2 size{10, 4};
    /// How far the drawn water body reaches below the surface.
    float depth = 2;
    /// Wave columns across the width; more give finer waves.
    int columns = 48;
    /// Mass of a unit volume of water: a body lighter than its volume of water floats.
    float density = 1;
    /// Share of its velocity a body under water loses per second, at a speed of 0; twice that at 1.
    float waterDrag = 3;
    /// Speed of the current, units per second.
    float flowSpeed = 2;
    /// The ripple that always runs over the water: height, length and speed.
    float rippleHeight = 0.05f;
    float rippleLength = 2.5f;
    float rippleSpeed = 0.8f;
    /// Pull of a column back to rest, per second squared.
    float stiffness = 30;
    /// Pull between neighbouring columns, which carries a splash sideways.
    float spread = 60;
    /// Share of its speed a column loses per second.
    float waveDamping = 1.2f;
    /// A body dropping faster than this into the water splashes.
    float splashSpeed = 0.5f;
    /// How hard a splash throws the columns it hits, per unit of the body's speed.
    float splashWave = 0.6f;

    bool FlowEnabled() const { return flowEnabled_; }
    void SetFlowEnabled(bool on) { flowEnabled_ = on; }
    WaterFlowDirection FlowDirection() const { return flowDirection_; }
    void SetFlowDirection(WaterFlowDirection direction) { flowDirection_ = direction; }
    /// Scales what the current does to floating bodies.
    float ForceScale() const { return forceScale_; }
    void SetForceScale(float scale) { forceScale_ = scale; }

    /// Lets the collider's body float here; a second call changes nothing.
    void AddFloatingBody(Collider& collider);
    void RemoveFloatingBody(const Collider& collider);
    bool IsFloating(const Collider& collider) const;
    std::size_t FloatingBodyCount() const { return bodies_.size(); }

    /// World height of the water at the point's place along the surface; the rest height beyond
    /// its ends.
    float SurfaceHeightAt(Vec3 worldPoint) const;
    /// Height of one wave column above rest, ripple left out.
    float ColumnHeight(std::size_t column) const;
    /// The current's world velocity; zero while it is off or runs nowhere.
    Vec3 FlowVelocity() const;
    /// The mesh the water draws, rebuilt every frame.
    const MeshRef& SurfaceMesh() const { return mesh_; }

    static void Describe(TypeInfo<WaterSurface>& type);

protected:
    void OnWake() override;
    void OnFixedStep() override;
    void OnLateStep() override;

private:
    struct FloatingBody {
        Ref<Collider> collider;
        /// Below the surface at the last step: a new entry splashes.
        bool inWater = false;
    };

    void StepWaves(float dt);
    void PushBody(FloatingBody& body);
    void Splash(float localX, float halfWidth, float speed);
    /// Local x to the nearest column, clamped to the ends.
    std::size_t ColumnAt(float localX) const;
    float LocalHeightAt(float localX) const;
    float Ripple(float localX) const;
    void RebuildMesh();

    bool flowEnabled_ = false;
    WaterFlowDirection flowDirection_ = WaterFlowDirection::None;
    float forceScale_ = 1;
    std::vector<float> heights_;
    std::vector<float> speeds_;
    std::vector<FloatingBody> bodies_;
    // The surface's geometry, rewritten each frame into lists kept between frames.
    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<std::uint32_t> indices_;
    /// Distance the ripple has run; it follows the current along the surface.
    float ripplePhase_ = 0;
    MeshRef mesh_;
};

}  // namespace sl
