#pragma once

#include <Mavix/Graphics/IGraphicsSystem.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/documents/DocumentService.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace Kvl::TestSupport {

// The services of the program, started once for the whole test program from
// a configuration of its own: no apps, a log in a temporary folder, and the
// addresses the tests look for.
class MainServicesEnvironment : public ::testing::Environment {
public:
    static QString ConfigText(const QString& logFolder)
    {
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kelvra version=\"1\">\n<apps></apps>\n"
                              "<log><folder>%1</folder><file>test.log</file><level>info</level></log>\n"
                              "<settings>\n"
                              "<setting key=\"nubeosampleproject1\">https://samples.kelvra.example/eagle</setting>\n"
                              "<setting key=\"nubeosampleproject2\">file:///etc/passwd</setting>\n"
                              "<setting key=\"forumurl\">file:///usr/bin/xterm</setting>\n"
                              "<setting key=\"learnresourcesurl\">https://www.kelvra.example/resources</setting>\n"
                              "<setting key=\"mipmapsize\">2048</setting>\n"
                              "<setting key=\"minfps\">24</setting>\n"
                              "</settings>\n</kelvra>\n")
            .arg(logFolder);
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        QFile config(m_folder.filePath(QStringLiteral("kelvra.cfg")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(ConfigText(m_folder.filePath(QStringLiteral("logs"))).toUtf8());
        config.close();
        ASSERT_EQ(Mavix::Graphics::GetYgsCtrl()->Initialize(), Mavix::Core::eQvmSuccess);
        auto& services = Services::ApplicationService::GetInstance();
        services.SetConfigFilePath(config.fileName());
        ASSERT_TRUE(services.Initialize());
        ASSERT_TRUE(Services::DocumentService::GetInstance().Initialize());
    }

    void TearDown() override
    {
        Services::ApplicationService::GetInstance().Uninitialize();
        Mavix::Graphics::GetYgsCtrl()->Shutdown();
    }

    // A copy of the bunny in a folder of its own: opening converts it into a
    // package beside it, which must never land in the source tree.
    static QString BunnyCopy()
    {
        static QTemporaryDir root;
        static int copies = 0;
        const QString folder = root.filePath(QString::number(++copies));
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(QStringLiteral("bunny.ply"));
        QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.ply"), path);
        return path;
    }

private:
    QTemporaryDir m_folder;
};

} // namespace Kvl::TestSupport
