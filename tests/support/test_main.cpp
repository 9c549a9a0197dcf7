#include <gtest/gtest.h>

#include "platform/storage/log.h"

namespace {

/// Any error line logged during a test fails it: engine errors caught at a
/// notification are bugs unless the test expects them (see ExpectErrors).
class NoErrorLines : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { sl::log::ResetErrorCount(); }
    void OnTestEnd(const testing::TestInfo& info) override {
        if (sl::log::ErrorCount() > 0 && !info.result()->Failed())
            ADD_FAILURE() << sl::log::ErrorCount() << " error line(s) logged during the test";
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new NoErrorLines);
    return RUN_ALL_TESTS();
}
