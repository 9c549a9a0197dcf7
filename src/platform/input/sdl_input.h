#pragma once
/// The window library's events as input events: keys, mouse, fingers and game controllers (with
/// hot-plug and a dead zone), typed text; and the devices' own services, rumble and clipboard.
/// Everything else in the input layer works without the window library.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/input/input.h"
#include "platform/input/key_codes.h"

namespace sl {

class SdlInput final : public InputDevices {
public:
    /// Stick values below this fraction of the full throw read as 0; the rest is stretched to 1.
    static constexpr float kPadDeadZone = 0.2f;
    static constexpr int kPadButtons = int(sl::kPadButtons.size());
    static constexpr int kPadAxes = int(sl::kPadAxes.size());

    /// Text as the player typed it, or the input method's text still being composed.
    using TextListener = std::function<void(std::string_view text, bool composing)>;

    /// Opens the controller subsystem and serves `input` as its devices until destroyed; pads
    /// already plugged in are reported as they connect.
    explicit SdlInput(InputSystem& input);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Turns one native event (an SDL_Event) into input events; false when it is not input.
    bool Handle(const void* nativeEvent);
    void SetTextListener(TextListener listener) { textListener_ = std::move(listener); }

    void Vibrate() override;
    std::string Clipboard() override;
    void SetClipboard(const std::string& text) override;
    void OpenUrl(const std::string& url) override;

    /// The key number of a window-library key, 0 for a key without one.
    static int KeyCodeOf(int sdlKeycode, int sdlScancode);

private:
    struct Pad {
        void* controller = nullptr;  // SDL_GameController
        std::array<bool, kPadButtons> buttons{};
        std::array<float, kPadAxes> axes{};
    };

    void AddPad(int deviceIndex);
    void RemovePad(int instanceId);
    void PadButton(int instanceId, int button, bool down);
    void PadAxis(int instanceId, int axis, float value);
    /// Reports a pad button or axis of all pads together: held while any pad holds it, and the
    /// strongest deflection of any pad.
    void ReportButton(int button);
    void ReportAxis(int axis);
    int FingerId(long long sdlFinger, bool begins);

    InputSystem& input_;
    std::map<int, Pad> pads_;  // by instance id
    std::array<bool, kPadButtons> reportedButtons_{};
    std::array<float, kPadAxes> reportedAxes_{};
    std::map<long long, int> fingers_;
    TextListener textListener_;
};

}  // namespace sl
