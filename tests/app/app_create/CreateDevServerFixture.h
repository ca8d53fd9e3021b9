#pragma once
// The set-up the create app's suites share against the development server:
// one server with the stand-in engine per suite, the program's session signed
// in before each test, and a folder for the photos a test writes.
#include "PhotoSceneServerFixture.h"
#include "ProgramSessionSupport.h"
#include "StandInEngine.h"

#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace Kvl::AppCreate::Testing {

inline Kvl::Services::CloudPlatformSession& Session()
{
    return Kvl::Services::CloudService::GetInstance().CloudSession();
}

class CreateDevServerFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_engine = new QTemporaryDir;
        s_server = new Kvl::Services::Test::PhotoSceneServer;
        QString error;
        ASSERT_TRUE(Kvl::Services::Test::StartOnlineWithStandInEngine(*s_server, *s_engine, error))
            << error.toStdString();
        ASSERT_TRUE(Session().Initialize());
    }
    static void TearDownTestSuite()
    {
        Kvl::Services::Test::SignOutAndGoBackOffline();
        delete s_server;
        s_server = nullptr;
        delete s_engine;
        s_engine = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_photos.isValid());
        ASSERT_TRUE(Kvl::Services::Test::SignInProgramSession(*s_server));
    }

    static inline QTemporaryDir* s_engine = nullptr;
    static inline Kvl::Services::Test::PhotoSceneServer* s_server = nullptr;
    QTemporaryDir m_photos;
};

} // namespace Kvl::AppCreate::Testing
