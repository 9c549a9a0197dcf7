// Credentials in the keyring, and in memory for the run when there is none.

#include "platform/secrets/secret_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/scene/run_wide.h"
#include "platform/storage/log.h"

namespace sl::test {
namespace {

/// Set by the script that starts a private message bus with a keyring.
bool KeyringAround() {
    const char* flag = std::getenv("SL_TEST_KEYRING");
    return flag && std::string(flag) == "1";
}

/// Without the test keyring no case of this program (the login screens store credentials too) may
/// reach the desktop's keyring: the bus is pointed nowhere before any case runs.
const bool kOffTheDesktopKeyring = [] {
    if (!KeyringAround()) setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    return true;
}();

TEST(SecretStore, KeepsSeparateKeysAndForgetsDeletedOnes) {
    ASSERT_TRUE(kOffTheDesktopKeyring);
    ResetRunWideState();
    std::vector<std::string> lines;
    log::SetObserver([&](log::Level, std::string_view line) { lines.emplace_back(line); });
    SecretStore::Set("Password", "pw-one");
    SecretStore::Set("Identity/ann", "11010120050101123X");
    SecretStore::Set("Password", "pw-two");
    EXPECT_EQ(SecretStore::Get("Password"), "pw-two");
    EXPECT_EQ(SecretStore::Get("Identity/ann"), "11010120050101123X");
    SecretStore::Delete("Identity/ann");
    EXPECT_FALSE(SecretStore::Get("Identity/ann"));
    EXPECT_FALSE(SecretStore::Get("Never"));
    log::SetObserver({});

    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("pw-"), std::string::npos) << line;
        EXPECT_EQ(line.find("1101"), std::string::npos) << line;
    }
    if (KeyringAround()) {
        EXPECT_TRUE(SecretStore::UsesKeyring());
        EXPECT_TRUE(lines.empty());
        // A new run reads what the keyring kept.
        ResetRunWideState();
        EXPECT_EQ(SecretStore::Get("Password"), "pw-two");
        SecretStore::Delete("Password");
    } else {
        EXPECT_FALSE(SecretStore::UsesKeyring());
        EXPECT_EQ(lines.size(), 1u) << "the missing keyring is said once";
        // Memory lasts for the run only.
        ResetRunWideState();
        EXPECT_FALSE(SecretStore::Get("Password"));
    }
}

TEST(SecretStore, RunsAgainstARealKeyringWhenOneCanBeStarted) {
    if (!KeyringAround()) GTEST_SKIP() << "no keyring here (run through with_keyring.sh)";
    ResetRunWideState();
    SecretStore::Set("Probe", "value");
    EXPECT_TRUE(SecretStore::UsesKeyring());
    SecretStore::Delete("Probe");
}

}  // namespace
}  // namespace sl::test
