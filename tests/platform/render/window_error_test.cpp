/*
 * Asks SDL for a video driver that does not exist, so opening a window must return null with a
 * one-line error.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/window.h"

namespace sl {
namespace {

TEST(WindowErrorTest, NoDisplayGivesOneClearLineAndNoWindow) {
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    std::string error;
    auto window = Window::Open({}, error);
    EXPECT_EQ(window, nullptr);
    EXPECT_TRUE(error.starts_with("no display: ")) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace sl
