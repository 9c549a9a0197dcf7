#pragma once
/// Touch gestures: a finger's path read as a swipe when it lifts, and the ray from the main camera
/// through a finger.

#include <map>
#include <optional>
#include <vector>

#include "platform/math/ray.h"
#include "platform/math/types.h"
#include "platform/scene/event.h"

namespace sl {

enum class TouchPhase { Began, Moved, Stationary, Ended };

/// One finger on the screen. Positions are window pixels from the top left.
struct Touch {
    int fingerId = 0;
    Vec2 position{0};
    /// Movement since the previous frame.
    Vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

enum class SwipeDirection { Left, Right, Up, Down };

/// A quick stroke of one finger. Positions are screen pixels from the bottom left, as cameras
/// take them.
struct Swipe {
    int fingerId = 0;
    Vec2 startPosition{0};
    Vec2 endPosition{0};
    /// End minus start.
    Vec2 delta{0};
    /// The main direction of the stroke.
    SwipeDirection direction = SwipeDirection::Right;
    /// Pixels per second over the stroke.
    float velocity = 0;
    double duration = 0;
};

class FingerGestures {
public:
    /// A stroke shorter than this is a tap, not a swipe.
    static constexpr float kMinSwipePixels = 24;
    /// A finger held longer than this before lifting is dragging, not swiping.
    static constexpr double kMaxSwipeSeconds = 0.6;

    /// Raised for each swipe, in the frame its finger lifts.
    Event<const Swipe&> OnSwipe;

    /// Follows this frame's fingers; `now` is unscaled seconds. Raises the swipes of fingers that
    /// lifted.
    void Update(const std::vector<Touch>& touches, double now, int screenHeight);

    /// The ray from the main camera through a window position (pixels from the top left), as a
    /// finger touches it; none without a main camera.
    static std::optional<Ray> FingerRay(Vec2 windowPosition);
    static std::optional<Ray> FingerRay(const Touch& touch) { return FingerRay(touch.position); }

private:
    struct Stroke {
        Vec2 start{0};
        double startTime = 0;
    };
    std::map<int, Stroke> strokes_;
};

}  // namespace sl
