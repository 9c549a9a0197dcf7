#pragma once
/// The game's window with its OpenGL ES 3.0 context. One at a time; it reports its size to
/// `Screen` and applies the resolution requests the game makes there (only in full screen).

#include <functional>
#include <memory>
#include <string>

#include "platform/scene/screen.h"

namespace sl {

struct WindowOptions {
    std::string title = "Sightline";
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    /// Smooth edges: cameras that draw the screen pass their finished picture through a filter that
    /// blends stair-stepped edges. Far cheaper than multisampling on the software driver, and alike
    /// to look at.
    bool smoothEdges = true;
    /// Smooth edges by multisampling the window instead, where the driver offers it.
    bool multisample = false;
    bool resizable = true;
    /// Hidden windows still draw (tests, scripted runs under a display).
    bool hidden = false;
};

/// What the window saw while pumping events, besides what it hands to the event listener.
struct WindowEvents {
    bool quitRequested = false;
    bool resized = false;
    /// Minimised (going to the background) or restored, when it changed.
    bool minimisedChanged = false;
    bool minimised = false;
};

class Window {
public:
    /// The desktop's own events in their native form (an SDL_Event), for the input layer.
    using EventListener = std::function<void(const void* nativeEvent)>;

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens the window and makes its context current. With no display or no usable GL it returns
    /// none and sets `error` to one line saying why; the caller ends with a failing status.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    /// The open window, or none.
    static Window* Current();

    /// Handles pending desktop events: size changes reach `Screen`, others go to the listener.
    /// Also applies a pending resolution request.
    WindowEvents PumpEvents();
    void SetEventListener(EventListener listener) { listener_ = std::move(listener); }

    /// Shows the finished frame; call after the frame's end-of-frame work (captures read it first).
    void Present();

    void SetFullScreen(bool fullScreen);
    bool FullScreen() const { return fullScreen_; }
    /// Drawable size in pixels.
    int Width() const;
    int Height() const;
    /// Samples per pixel of the window's picture (1 without smoothing).
    int Samples() const { return samples_; }
    /// Whether cameras drawing the screen filter their edges smooth (a multisampled window needs no filter).
    bool FiltersEdges() const { return smoothEdges_ && samples_ == 1; }
    /// Tells `Screen` the size and modes again, as an engine reset forgets them.
    void ReportScreen();

private:
    Window() = default;
    void ReportSize();
    void ApplyResolutionRequest();
    void ApplySleepTimeout();

    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    bool fullScreen_ = false;
    SleepTimeout sleepApplied_ = SleepTimeout::SystemSetting;
    int samples_ = 1;
    bool smoothEdges_ = false;
    EventListener listener_;
};

}  // namespace sl
