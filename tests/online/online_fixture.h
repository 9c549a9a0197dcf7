#pragma once
/// A game whose frames wait for the network's answers (as scripted runs do), over a scene of
/// the caller's objects.

#include <string>
#include <string_view>

#include "platform/net/net_system.h"
#include "support/game_fixture.h"

namespace sl::test {

class OnlineGame : public GameFixture {
protected:
    /// Writes `name` with the objects of `objects` (a JSON list's inner text) and starts it.
    void StartScene(const std::string& name, std::string_view objects) {
        WriteScene(name, std::string(R"({"version": 1, "objects": [)") + std::string(objects) + "]}");
        Start(name);
        GetEngine().System<NetSystem>()->SetLockstep(true);
    }
    template <class F>
    bool FramesUntil(int limit, F done) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
};

}  // namespace sl::test
