#pragma once
/// The local server's accounts and its answers to the four kinds of record. Kept apart from the
/// sockets so the answers read as plain rules.

#include <map>
#include <optional>
#include <string>

namespace account_server {

struct Account {
    std::string password;
    bool verified = false;
    /// Negative until the identity is verified.
    int age = -1;
    int playtime = 0;
};

struct BookOptions {
    /// The age a verification gives; none takes it from the identity number's birth date.
    std::optional<int> age;
    /// Seconds already played today for every account.
    int playtime = 0;
    /// The year ages are counted to.
    int year = 2026;
};

class AccountBook {
public:
    explicit AccountBook(BookOptions options) : options_(options) {}

    /// Adds "name:password[:age]", verified when an age is given; false for a malformed entry.
    bool Seed(const std::string& entry);

    /// The JSON text of the reply to `data` of a record with this head; `loggedIn` is the user name
    /// logged in on the connection, which a verification applies to.
    std::string Login(const std::string& data, std::string& loggedIn);
    std::string Register(const std::string& data);
    std::string Authenticate(const std::string& data, const std::string& loggedIn);

private:
    std::string LoginReturn(int type, const Account* account) const;

    BookOptions options_;
    std::map<std::string, Account> accounts_;
    std::map<std::string, std::string> usedIdentities_;
};

}  // namespace account_server
