#pragma once
/// The story progress that every menu's progress wipe writes back: the plot number and the story
/// board's unlock outlive starting over.

namespace sl {

struct StoryProgress {
    static constexpr int kNoPlot = -1;

    int PlotId = kNoPlot;
    int StoryBoardUnlocked = 0;

    /// The stored values, with their defaults when absent.
    static StoryProgress Read();
    void WriteBack() const;
    /// Wipes the store through the game manager (nothing without one), then writes this back.
    void WipeAndKeep() const;
};

}  // namespace sl
