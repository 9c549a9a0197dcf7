/*
 * Checks that names resolve to paths inside the content or user folder or are refused, and that
 * the two folders are located from options and environment variables. The resolving tests work on
 * a real tree with symbolic links, since a check of the name's text alone could not tell which
 * links lead out. The locating tests change process-wide state, the environment and the current
 * folder, and put it back before they end.
 */
#include "platform/storage/data_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/storage/files.h"
#include "scratch_folder.h"
#include "support/expect_errors.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

/// content/ with a file, a link that stays inside, links that lead out, and a secret beside it.
class ResolveTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateFolders(content_ / "Data"));
        ASSERT_TRUE(CreateFolders(root_ / "outside"));
        ASSERT_TRUE(WriteFileAtomic(content_ / "Data" / "x.txt", "x"));
        ASSERT_TRUE(WriteFileAtomic(root_ / "outside" / "secret.txt", "secret"));
        fs::create_directory_symlink("Data", content_ / "inner");
        fs::create_directory_symlink(root_ / "outside", content_ / "out");
        // A relative link target counts from the folder holding the link, so from content/Data
        // this climbs two levels to the root and enters outside.
        fs::create_directory_symlink("../../outside", content_ / "Data" / "up");
        // The target does not exist, yet the link must be refused as well: writing through it
        // would create a file outside.
        fs::create_symlink(root_ / "outside" / "new.txt", content_ / "dangling");
    }

    test::ScratchFolder root_;
    // Built from root_, so it must stay declared after it.
    fs::path content_ = root_ / "content";
};

TEST_F(ResolveTest, NamesStayInsideTheirFolder) {
    const DataFolders folders(content_, root_ / "user");
    struct Case {
        std::string_view name;
        std::optional<fs::path> inside;  // none: refused
    };
    // Accepted names need not exist, as Data/new/file.txt shows, and a link that stays inside
    // keeps its own name in the result. The last view has 18 characters: 10 for the file, one null
    // and 7 after it. The explicit length keeps the part behind the null, where a C string would
    // end.
    const Case cases[] = {
        {"Data/x.txt", "Data/x.txt"},
        {"Data/./../Data/x.txt", "Data/x.txt"},
        {"Data/new/file.txt", "Data/new/file.txt"},
        {"inner/x.txt", "inner/x.txt"},
        {"out/../Data/x.txt", "Data/x.txt"},  // taken by name, never through the link
        {"", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"../outside/secret.txt", std::nullopt},
        {"Data/../../outside/secret.txt", std::nullopt},
        {"out/secret.txt", std::nullopt},
        {"out", std::nullopt},
        {"Data/up/secret.txt", std::nullopt},
        {"inner/up/secret.txt", std::nullopt},
        {"dangling", std::nullopt},
        {std::string_view("Data/x.txt\0../../x", 18), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        // A refusal must report exactly one error, an accepted name none.
        test::ExpectErrors errors(c.inside ? 0 : 1);
        EXPECT_EQ(folders.ResolveContent(c.name),
                  c.inside ? std::optional(content_ / *c.inside) : std::nullopt);
    }
}

TEST_F(ResolveTest, UserNamesFollowTheSameRule) {
    // The roles are swapped so that the prepared tree, links included, serves as the user folder.
    const DataFolders folders(root_ / "elsewhere", content_);
    EXPECT_EQ(folders.ResolveUser("Checkpoints/0_8_8.txt"), content_ / "Checkpoints" / "0_8_8.txt");
    test::ExpectErrors errors(2);
    EXPECT_EQ(folders.ResolveUser("../outside/secret.txt"), std::nullopt);
    EXPECT_EQ(folders.ResolveUser("dangling"), std::nullopt);
}

/// Sets or clears environment variables for its lifetime.
class Environment {
public:
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            // No value means the variable did not exist before, so it is removed and not left
            // behind as an empty one.
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    void Set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        // The old value is copied before the change, because setenv may invalidate the pointer
        // getenv returned.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(DataFolders, UserFolderComesFromTheOptionThenTheEnvironment) {
    test::ScratchFolder root;
    // The cases hold raw pointers into these two strings, which must therefore outlive the table.
    const std::string home = (root / "home").string();
    const std::string dataHome = (root / "data").string();
    struct Case {
        const char* name;
        std::optional<fs::path> option;
        const char* xdgDataHome;
        fs::path expected;
    };
    const Case cases[] = {
        {"option", root / "chosen", dataHome.c_str(), root / "chosen"},
        {"XDG_DATA_HOME", std::nullopt, dataHome.c_str(), root / "data" / "sightline"},
        {"relative XDG_DATA_HOME is ignored", std::nullopt, "relative",
         root / "home" / ".local/share/sightline"},
        {"HOME", std::nullopt, nullptr, root / "home" / ".local/share/sightline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new instance per case restores both variables before the next one. Setting both also
        // keeps the real home folder of whoever runs the test out of it.
        Environment environment;
        environment.Set("HOME", home.c_str());
        environment.Set("XDG_DATA_HOME", c.xdgDataHome);
        const std::optional<DataFolders> folders =
            DataFolders::Locate({.Content = root / "content", .UserDir = c.option});
        ASSERT_TRUE(folders);
        EXPECT_EQ(folders->User(), c.expected);
        // Locating the user folder also creates it, parents included.
        EXPECT_TRUE(FolderExists(c.expected));
        EXPECT_EQ(folders->Content(), root / "content");
    }

    Environment environment;
    environment.Set("HOME", nullptr);
    environment.Set("XDG_DATA_HOME", nullptr);
    test::ExpectErrors errors(1);
    EXPECT_FALSE(DataFolders::Locate({}));
}

TEST(DataFolders, RelativeFoldersAreTakenFromTheCurrentFolder) {
    test::ScratchFolder root;
    // The current folder may be reported with links resolved, so the expected paths start from the
    // resolved root.
    const fs::path real = fs::canonical(root.Path());
    const fs::path before = fs::current_path();
    fs::current_path(root.Path());
    const std::optional<DataFolders> folders =
        DataFolders::Locate({.Content = "content/", .UserDir = "user"});
    // Restored before the checks, so the results must already be absolute. Content also loses its
    // trailing slash, because "content/" and "content" compare as different paths.
    fs::current_path(before);
    // Stands in when locating fails, so the comparisons below fail instead of reading an empty
    // optional.
    const DataFolders none("/", "/");
    EXPECT_EQ(folders.value_or(none).Content(), real / "content");
    EXPECT_EQ(folders.value_or(none).User(), real / "user");
}

}  // namespace
}  // namespace sl
