#pragma once
/// A game over scratch folders with a game manager in its first scene, with ways to place data
/// files in the shipped or the writable folder and to watch the log.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/game_manager.h"
#include "platform/storage/log.h"
#include "support/game_fixture.h"

namespace sl::test {

class CoreFilesFixture : public GameFixture {
protected:
    CoreFilesFixture() {
        // Every start-up file and first per-language text is there, so that no loader reports a
        // missing file unless a test removes it.
        WriteContent("GameSettings.txt", "FrameRate:30");
        WriteContent("Localization.txt", "English:English\nChineseSimplified:Chinese");
        WriteContent("PauseTimes.txt", "30");
        WriteContent("QuitTimes.txt", "60");
        WriteContent("ChapterSelection.txt", "English:One");
        for (const char* language : {"English", "ChineseSimplified"}) {
            const std::string folder = std::string("Data/") + language + "/UI/";
            WriteContent(folder + "GameTitle.txt", "Title");
            WriteContent(folder + "GameStartOptions.txt", "New,Continue");
            WriteContent(folder + "CheckPointSelection.txt", "Saved|Load|Back|None");
        }
        log::SetObserver([this](log::Level level, std::string_view line) {
            lines.push_back({level, std::string(line)});
        });
    }
    ~CoreFilesFixture() override { log::SetObserver({}); }

    /// A scene holding only a game manager with these extra settings (JSON members).
    void WriteManagerScene(const std::string& name, std::string_view settings = {}) {
        std::string manager = R"({"type": "GameManager")";
        if (!settings.empty()) manager += std::string(", ") + std::string(settings);
        manager += "}";
        WriteScene(name, R"({"version": 1, "objects": [{"name": "Game", "components": [)" + manager + "]}]}");
    }
    void RemoveContent(const std::string& relative) { std::filesystem::remove(content.Path() / relative); }
    void WriteUser(const std::string& relative, std::string_view text) {
        const std::filesystem::path path = user.Path() / relative;
        ASSERT_TRUE(CreateFolders(path.parent_path()));
        ASSERT_TRUE(WriteFileAtomic(path, std::string(text)));
    }
    GameManager& Manager() {
        GameManager* manager = GameManager::Instance();
        if (!manager) throw std::runtime_error("no game manager");
        return *manager;
    }
    bool Logged(log::Level level, std::string_view text) const {
        for (const auto& [l, line] : lines) {
            if (l == level && line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    struct Line {
        log::Level level;
        std::string text;
    };
    std::vector<Line> lines;
};

}  // namespace sl::test
