#include "account_book.h"

#include <nlohmann/json.hpp>

namespace account_server {
namespace {

constexpr std::size_t kIdentityLength = 18;
constexpr std::size_t kMinPassword = 6;
constexpr std::size_t kMaxName = 32;

/// "a,b" as (a, b); everything after the first comma is the second part.
std::pair<std::string, std::string> SplitPair(const std::string& data) {
    std::size_t comma = data.find(',');
    if (comma == std::string::npos) return {data, ""};
    return {data.substr(0, comma), data.substr(comma + 1)};
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > kMaxName) return false;
    for (char c : name) {
        if (!(IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')) return false;
    }
    return true;
}

bool ValidIdentity(const std::string& number) {
    if (number.size() != kIdentityLength) return false;
    for (std::size_t i = 0; i + 1 < number.size(); ++i) {
        if (!IsDigit(number[i])) return false;
    }
    return IsDigit(number.back()) || number.back() == 'X';
}

std::string Authent(const std::string& code, int age) {
    return nlohmann::json{{"respCode", code}, {"age", age}}.dump();
}

}  // namespace

bool AccountBook::Seed(const std::string& entry) {
    std::size_t first = entry.find(':');
    if (first == std::string::npos || first == 0) return false;
    std::size_t second = entry.find(':', first + 1);
    Account account;
    account.password =
        entry.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    account.playtime = options_.playtime;
    if (second != std::string::npos) {
        try {
            account.age = std::stoi(entry.substr(second + 1));
        } catch (const std::exception&) {
            return false;
        }
        account.verified = true;
    }
    accounts_[entry.substr(0, first)] = account;
    return true;
}

std::string AccountBook::LoginReturn(int type, const Account* account) const {
    nlohmann::json reply{{"type", type},
                         {"status", account && account->verified ? 1 : 0},
                         {"age", account ? account->age : -1},
                         {"playertime", account ? account->playtime : 0},
                         {"data", ""},
                         {"accountlv", 0}};
    return reply.dump();
}

std::string AccountBook::Login(const std::string& data, std::string& loggedIn) {
    auto [name, password] = SplitPair(data);
    auto it = accounts_.find(name);
    if (it == accounts_.end()) return LoginReturn(1, nullptr);
    if (it->second.password != password) return LoginReturn(2, nullptr);
    loggedIn = name;
    return LoginReturn(0, &it->second);
}

std::string AccountBook::Register(const std::string& data) {
    auto [name, password] = SplitPair(data);
    if (!ValidName(name)) return LoginReturn(1, nullptr);
    if (password.size() < kMinPassword) return LoginReturn(2, nullptr);
    if (accounts_.count(name)) return LoginReturn(3, nullptr);
    Account account;
    account.password = password;
    account.playtime = options_.playtime;
    accounts_[name] = account;
    return LoginReturn(0, &accounts_[name]);
}

std::string AccountBook::Authenticate(const std::string& data, const std::string& loggedIn) {
    auto [legalName, number] = SplitPair(data);
    if (legalName.empty()) return Authent("0001", 0);
    if (number.empty()) return Authent("0003", 0);
    if (!ValidIdentity(number)) return Authent("0004", 0);
    auto used = usedIdentities_.find(number);
    if (used != usedIdentities_.end() && used->second != loggedIn) return Authent("1000", 0);
    int age = options_.age.value_or(options_.year - std::stoi(number.substr(6, 4)));
    usedIdentities_[number] = loggedIn;
    if (auto it = accounts_.find(loggedIn); it != accounts_.end()) {
        it->second.verified = true;
        it->second.age = age;
    }
    return Authent("0000", age);
}

}  // namespace account_server
