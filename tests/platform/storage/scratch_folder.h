#pragma once
/// A fresh folder for one test, removed with everything in it afterwards.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/storage/files.h"
#include "platform/storage/log.h"

namespace sl::test {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = testing::TempDir() + "sl-storage-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
        EXPECT_FALSE(path_.empty()) << "cannot make a scratch folder";
    }
    ~ScratchFolder() {
        std::error_code ec;
        // Tests take write access away; give it back so everything can go.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0755);
        ::chmod(path_.c_str(), 0755);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

/// Every log line written while it lives.
class LogCapture {
public:
    LogCapture() {
        log::SetObserver(
            [this](log::Level level, std::string_view text) { lines_.emplace_back(level, text); });
    }
    ~LogCapture() { log::SetObserver({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> At(log::Level level) const {
        std::vector<std::string> texts;
        for (const auto& [lineLevel, text] : lines_)
            if (lineLevel == level) texts.push_back(text);
        return texts;
    }

private:
    std::vector<std::pair<log::Level, std::string>> lines_;
};

/// Makes every file write past `bytes` fail as it does on a full disk, for its lifetime.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // fail the write instead of killing the process
        const rlimit limit{bytes, old_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

/// Takes write access to the folder away for its lifetime. Writable() tells whether that worked:
/// it does not for a user who may write anywhere.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
        ::chmod(folder_.c_str(), 0555);
        const std::filesystem::path probe = folder_ / "probe";
        const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        writable_ = fd >= 0;
        if (writable_) {
            ::close(fd);
            ::unlink(probe.c_str());
        }
    }
    ~ReadOnlyFolder() { ::chmod(folder_.c_str(), 0755); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool Writable() const { return writable_; }

private:
    std::filesystem::path folder_;
    bool writable_ = false;
};

}  // namespace sl::test
