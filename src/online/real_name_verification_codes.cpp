/*
 * Turns a verification code into a player message by scanning a small fixed table, with a general
 * refusal for codes the table lacks.
 */
#include "online/real_name_verification_codes.h"

#include <array>
#include <utility>

namespace sl {
namespace {

constexpr const char* kUsedNumber = "很抱歉，你提交的信息暂未通过，该身份证号已经被使用过！";

// Keep the count equal to the number of rows: a larger one compiles but adds rows with an empty
// code and a null message, which an empty respCode would match.
constexpr std::array<std::pair<std::string_view, const char*>, 11> kRows{{
    {"0000", "恭喜您，认证成功，现在可以游戏了，账号将根据具体实名情况，匹配相应的健康游戏时长！"},
    {"0001", "很抱歉，你提交的信息暂未通过，姓名栏不能为空，请检查之后再试！"},
    {"0002", "很抱歉，你提交的信息暂未通过，姓名不能包含特殊字符，请检查之后再试！"},
    {"0003", "很抱歉，你提交的信息暂未通过，身份证号栏不能为空，请检查之后再试！"},
    {"0004", "很抱歉，你提交的信息暂未通过，身份证号格式错误，请检查之后再试！"},
    {"0005", "很抱歉，你提交的信息暂未通过，填写姓名有误，请检查之后再试！"},
    {"0007", "很抱歉，你提交的信息暂未通过，该身份证号码不存在，请检查之后再试！"},
    {"0008", "很抱歉，你提交的信息暂未通过，身份证信息不匹配，请检查之后再试！"},
    {"0010", "系统维护，请稍后再试（维护前会短信和邮件通知 ，请留意通知信息）"},
    {"1000", kUsedNumber},
    {"1001", kUsedNumber},
}};

constexpr const char* kOther = "很抱歉，你提交的信息暂未通过，请检查之后再试！";

}  // namespace

RealNameVerificationCodes::Row RealNameVerificationCodes::Look(std::string_view respCode) {
    for (const auto& [code, message] : kRows) {
        // The match is on exact text, so "0" does not find "0000".
        if (code == respCode) return {code == kSuccess, message, false};
    }
    return {false, kOther, true};
}

}  // namespace sl
