#include <common_util/Timer.h>

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace Kvl::Utilities {
namespace {

// With no timeout and no signal only the missing application can end this.
TEST(TimerWithoutApplicationTest, PauseReturnsAtOnce)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    Timer timer;
    timer.SetTimeout(0);
    EXPECT_FALSE(timer.Pause());
}

} // namespace
} // namespace Kvl::Utilities
