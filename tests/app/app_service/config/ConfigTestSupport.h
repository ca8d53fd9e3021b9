#pragma once

#include <app_service/service/ConfigManager.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <stdexcept>
#include <string>

namespace Kvl::Services::ConfigTest {

inline bool WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A configuration document around the given sections.
inline QByteArray ConfigText(const QByteArray& sections)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kelvra version=\"1\">\n" + sections + "\n</kelvra>\n";
}

inline QByteArray StoreText(const QByteArray& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings version=\"1\">\n" + entries + "\n</settings>\n";
}

// The message Initialize threw; empty when it succeeded.
inline std::string InitializeError(ConfigManager& manager)
{
    try {
        manager.Initialize();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return std::string();
}

// A folder for one test's configuration files.
class ConfigFolderTest : public ::testing::Test {
protected:
    QString FilePath(const QString& name) const { return m_folder.filePath(name); }
    QString Folder() const { return QDir::cleanPath(m_folder.path()); }

    // Writes kelvra.cfg with the given sections and initialises the manager on it.
    void Load(const QByteArray& sections)
    {
        ASSERT_TRUE(WriteFile(ConfigPath(), ConfigText(sections)));
        m_manager.SetConfigFilePath(ConfigPath());
        ASSERT_EQ(InitializeError(m_manager), "");
    }

    QString ConfigPath() const { return FilePath(QStringLiteral("kelvra.cfg")); }

    QTemporaryDir m_folder;
    ConfigManager m_manager;
};

} // namespace Kvl::Services::ConfigTest
