/*
 * Checks the order in which the connectivity answer is chosen: an override set in code, then
 * KVL_FORCE_ONLINE, then the operating system. Override and variable both apply to the whole
 * process, so the fixture clears the one and restores the other after each test.
 */
#include "Kvl/Platform/Connectivity.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace Platform = Kvl::Platform;

namespace {

class ConnectivityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept apart from the value, because qgetenv() gives an empty array both for an unset and
        // for an empty variable.
        hadForce = qEnvironmentVariableIsSet("KVL_FORCE_ONLINE");
        savedForce = qgetenv("KVL_FORCE_ONLINE");
    }

    void TearDown() override
    {
        Platform::SetConnectivityOverride(std::nullopt);
        if (hadForce)
            qputenv("KVL_FORCE_ONLINE", savedForce);
        else
            qunsetenv("KVL_FORCE_ONLINE");
    }

    bool hadForce = false;
    QByteArray savedForce;
};

TEST_F(ConnectivityTest, OverrideWinsOverEnvironment)
{
    // The variable says the opposite of the override each time, so the answer shows which one won.
    qputenv("KVL_FORCE_ONLINE", "0");
    Platform::SetConnectivityOverride(true);
    EXPECT_TRUE(Platform::IsInternetConnected());

    qputenv("KVL_FORCE_ONLINE", "1");
    Platform::SetConnectivityOverride(false);
    EXPECT_FALSE(Platform::IsInternetConnected());
}

TEST_F(ConnectivityTest, EnvironmentForcesTheAnswerWithoutOverride)
{
    Platform::SetConnectivityOverride(std::nullopt);
    qputenv("KVL_FORCE_ONLINE", "1");
    EXPECT_TRUE(Platform::IsInternetConnected());
    qputenv("KVL_FORCE_ONLINE", "0");
    EXPECT_FALSE(Platform::IsInternetConnected());
}

TEST_F(ConnectivityTest, ClearedOverrideAsksAgain)
{
    qunsetenv("KVL_FORCE_ONLINE");
    // The machine may be online or offline; overriding with the opposite makes the test work in
    // both cases.
    const bool fromOs = Platform::IsInternetConnected();
    Platform::SetConnectivityOverride(!fromOs);
    EXPECT_EQ(Platform::IsInternetConnected(), !fromOs);
    Platform::SetConnectivityOverride(std::nullopt);
    EXPECT_EQ(Platform::IsInternetConnected(), fromOs);
    // Any other value than 0 or 1 is not a forced answer.
    qputenv("KVL_FORCE_ONLINE", "yes");
    EXPECT_EQ(Platform::IsInternetConnected(), fromOs);
}

} // namespace
