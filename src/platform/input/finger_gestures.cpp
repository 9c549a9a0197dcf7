/*
 * Turns each frame's touches into swipes by remembering where and when a finger went down and
 * measuring the stroke when it lifts. Window positions are flipped to count up from the bottom,
 * which the camera ray needs too.
 */
#include "platform/input/finger_gestures.h"

#include <cmath>

#include "platform/scene/camera.h"
#include "platform/scene/screen.h"

namespace sl {
namespace {

Vec2 ToScreen(Vec2 window, int screenHeight) {
    // On a screen 1080 high, a window y of 100 becomes 980.
    return {window.x, float(screenHeight) - window.y};
}

SwipeDirection DirectionOf(Vec2 delta) {
    // A tie counts as horizontal: (30, -30) is Right.
    if (std::abs(delta.x) >= std::abs(delta.y))
        return delta.x < 0 ? SwipeDirection::Left : SwipeDirection::Right;
    return delta.y < 0 ? SwipeDirection::Down : SwipeDirection::Up;
}

}  // namespace

void FingerGestures::Update(const std::vector<Touch>& touches, double now, int screenHeight) {
    std::vector<Swipe> swipes;
    for (const Touch& t : touches) {
        if (t.phase == TouchPhase::Began) strokes_[t.fingerId] = {ToScreen(t.position, screenHeight), now};
        if (t.phase != TouchPhase::Ended) continue;
        auto it = strokes_.find(t.fingerId);
        if (it == strokes_.end()) continue;
        Swipe s;
        s.fingerId = t.fingerId;
        s.startPosition = it->second.start;
        s.endPosition = ToScreen(t.position, screenHeight);
        s.delta = s.endPosition - s.startPosition;
        s.duration = now - it->second.startTime;
        // Erased before the length and time tests, so a tap or a drag leaves no stroke behind
        // either.
        strokes_.erase(it);
        float length = glm::length(s.delta);
        if (length < kMinSwipePixels || s.duration > kMaxSwipeSeconds) continue;
        s.direction = DirectionOf(s.delta);
        // A stroke begun and ended between two frames has no measured speed.
        s.velocity = s.duration > 0 ? float(length / s.duration) : 0;
        swipes.push_back(s);
    }
    // Drops the strokes of fingers that left the list without an Ended phase.
    std::erase_if(strokes_, [&](const auto& entry) {
        for (const Touch& t : touches) {
            if (t.fingerId == entry.first) return false;
        }
        return true;
    });
    // Raised last, so a handler cannot disturb the loops over strokes_.
    for (const Swipe& s : swipes) OnSwipe.Invoke(s);
}

std::optional<Ray> FingerGestures::FingerRay(Vec2 windowPosition) {
    Camera* camera = Camera::Main();
    if (!camera) return std::nullopt;
    return camera->ScreenPointToRay(ToScreen(windowPosition, Screen::Height()));
}

}  // namespace sl
