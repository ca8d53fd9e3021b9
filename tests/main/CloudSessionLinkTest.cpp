/*
 * Checks that a CloudPlatformSession's signals and user name come through CloudSessionLink, which
 * the test uses as an ICloudSession.
 */
#include "CloudSessionLink.h"

#include <app_service/service/cloud/CloudPlatformSession.h>

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

using Kvl::UiToolkit::ICloudSession;

TEST(CloudSessionLink, TheFrameHearsTheSessionsAnnouncementsAndName)
{
    Kvl::Services::CloudPlatformSession session;
    Kvl::CloudSessionLink link(session);
    QSignalSpy in(&link, &ICloudSession::LoggedIn);
    QSignalSpy out(&link, &ICloudSession::LoggedOut);
    emit session.LoggedIn();
    emit session.LoggedOut();
    emit session.LoggedOut();
    EXPECT_EQ(in.count(), 1);
    EXPECT_EQ(out.count(), 2);
    EXPECT_EQ(link.GetLoginUserName(), session.GetLoginUserName());

    // The link lives on this stack frame, so the current session is set back to null before the
    // test returns.
    ICloudSession::SetCurrent(&link);
    EXPECT_EQ(ICloudSession::Current(), &link);
    ICloudSession::SetCurrent(nullptr);
}

} // namespace
