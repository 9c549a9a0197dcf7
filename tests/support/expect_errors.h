#pragma once
/// Scope in which a test expects exactly `count` error lines; they do not fail the test.

#include <gtest/gtest.h>

#include "platform/storage/log.h"

namespace sl::test {

class ExpectErrors {
public:
    explicit ExpectErrors(int count) : count_(count), before_(log::ErrorCount()) {}
    ~ExpectErrors() {
        EXPECT_EQ(log::ErrorCount() - before_, count_) << "error lines logged in scope";
        log::ResetErrorCount();
    }
    ExpectErrors(const ExpectErrors&) = delete;
    ExpectErrors& operator=(const ExpectErrors&) = delete;

private:
    int count_;
    int before_;
};

}  // namespace sl::test
