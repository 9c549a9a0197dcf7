#pragma once
/// One half of a matching pair: two objects apart in the level that fit together when the camera
/// looks along the pair's axis and their outlines on screen nearly coincide. The pair is tested
/// once a frame by whichever half steps first; subscribers of either half may veto a match.

#include <functional>

#include "platform/math/bounds.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/ref.h"

namespace sl {

class Camera;
class Collider;
class MatchingObject;
class SceneObject;
template <class T>
class TypeInfo;

/// A multicast veto `bool (result, self, target)`; the result of a raise is the last subscriber's.
class MatchingCheckDelegate {
public:
    using Handler = std::function<bool(bool result, MatchingObject* self, MatchingObject* target)>;

    /// The handler is dropped when `owner` is destroyed.
    void Add(const EngineObject& owner, Handler handler);
    void RemoveAll(const EngineObject& owner) { event_.RemoveAll(owner); }
    bool Empty() const { return event_.Empty(); }
    /// Calls every subscriber with `result`; without subscribers `result` comes back.
    bool Invoke(bool result, MatchingObject* self, MatchingObject* target);

private:
    Event<bool&, bool, MatchingObject*, MatchingObject*> event_;
};

/// A screen rectangle in pixels: lower-left corner and size.
struct ScreenBox {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    /// Left and bottom edges inside, right and top edges outside.
    bool Contains(Vec2 point) const;
    /// Width and height times `scale`, lower-left corner kept.
    ScreenBox Grown(float scale) const { return {x, y, width * scale, height * scale}; }
};

class MatchingObject : public Component {
public:
    /// Looking along the axis within this (either sign), and both halves' axes agreeing this well.
    static constexpr float kAxisAlignment = 0.9f;
    /// The outer rectangle must be smaller than this many times the inner one, in each direction.
    static constexpr float kMaxSizeRatio = 1.2f;

    static void Describe(TypeInfo<MatchingObject>& type);

    Ref<MatchingObject> matchingTarget;
    Vec3 matchingAxis{0};
    /// Only the second component counts: the factor the own screen rectangle grows by.
    Vec2 rangeBoundScale{0.95f, 1.05f};
    bool stopIfMatched = true;
    bool hideIfMatched = true;
    MatchingCheckDelegate MatchingCheck;

    /// The pair has been tested this frame.
    bool Processed() const { return processed_; }
    void SetProcessed(bool processed) { processed_ = processed; }
    /// World bounds of the own collider; empty without one.
    Bounds Bound();

    /// Whether `inner` lies in `outer` with `outer` less than the size ratio larger each way.
    static bool Fits(const ScreenBox& inner, const ScreenBox& outer);
    /// The bounds' outline on screen across the camera's right and up axes.
    static ScreenBox ScreenRectangle(const Camera& camera, const Bounds& bounds);

protected:
    void OnStep() override;
    void OnLateStep() override;

private:
    void TestPair();
    bool AxesAligned(const Camera& camera, const MatchingObject& target) const;
    bool Candidate(const Camera& camera, MatchingObject& target);
    bool NotVetoed(MatchingObject& target);
    void OnMatching(MatchingObject& target);

    Ref<SceneObject> player_;
    Ref<Collider> collider_;
    bool processed_ = false;
};

}  // namespace sl
