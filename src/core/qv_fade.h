#pragma once
/// Fade routines on the scaled clock: they stand still while the game is paused and end quietly
/// once their target is gone. Each does nothing until a component starts it; most callers start
/// them on the game manager so that they outlive the caller.

#include <memory>
#include <string>

#include "platform/math/color.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

namespace sl {

class UiImage;
class Text;
class SpriteRenderer;
class CanvasGroup;
class Material;

class QvFade {
public:
    /// Red, green and blue jump to the colour; alpha moves (linearly or smoothly). One-way ends
    /// on the colour and deactivates the image when it ends nearly clear; looping swings the
    /// target alpha between the colour's and one minus it.
    static Routine FadeImage(Ref<UiImage> image, float duration, Color color, bool linear, bool loop);
    /// As `FadeImage`, always smooth, never touching the text's object.
    static Routine FadeText(Ref<Text> text, float duration, Color color, bool loop);
    /// One-way smooth fade of the sprite material's alpha.
    static Routine FadeSprite(Ref<SpriteRenderer> sprite, float duration, Color color);
    static Routine FadeCanvasGroup(Ref<CanvasGroup> group, float duration, float targetAlpha, bool loop);
    /// Colour (the named property, else the main colour) and, when both scales are at least 0 and
    /// the scale property is named, a float property, linearly; looping goes back and forth.
    static Routine FadeColor(std::weak_ptr<Material> mat, float duration, Color colorStart, Color colorTarget,
                             float clrScaleStart, float clrScaleTarget, std::string clrProperty,
                             std::string clrScaleProperty, bool loop);

    /// Hermite ease from `from` to `to`, `t` clamped to [0, 1].
    static float SmoothStep(float from, float to, float t);
    /// Progress one frame adds; a fade without a positive duration is done at once.
    static float Step(float duration);
};

}  // namespace sl
