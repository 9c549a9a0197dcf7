#pragma once
/// The game's one slow motion, shared by everything that slows the game down. The first share to
/// begin keeps the time scale in force; the last one to end returns to it and leaves the game
/// manager's remembered scale equal to it, so pauses, second pickups or second entries in between
/// cannot leave the game slow. A share ends with its holder, so a level that goes ends it too.

namespace sl {

class SlowMotionShare {
public:
    SlowMotionShare();
    SlowMotionShare(const SlowMotionShare&) = delete;
    SlowMotionShare& operator=(const SlowMotionShare&) = delete;
    ~SlowMotionShare();

    /// Shares held now, in the whole game.
    static int Count();
};

}  // namespace sl
