#include <Kvl/Platform/Windowing.h>

#include <gtest/gtest.h>

namespace {

TEST(Windowing, NoWindowHasNoShadowToRemove)
{
    EXPECT_FALSE(Kvl::Platform::RemoveClassDropShadow(0));
}

#ifndef _WIN32
TEST(Windowing, X11ClassesDrawNoShadow)
{
    // Any id: there is never a class shadow to switch off here.
    EXPECT_FALSE(Kvl::Platform::RemoveClassDropShadow(0x400001));
}
#endif

} // namespace
