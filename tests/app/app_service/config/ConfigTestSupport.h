#pragma once

#include "FileSupport.h"

#include <app_service/service/config/ConfigManager.h>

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

using Kvl::TestSupport::ReadFile;

// Makes the file's folder first: the per-user and system folders start absent.
inline bool WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return Kvl::TestSupport::WriteFile(path, content);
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

// Sets an environment variable for the lifetime of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_previous(qgetenv(name))
    {
        qputenv(m_name, value);
    }
    ~ScopedEnvironment()
    {
        if (m_had)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_previous;
};

// A folder for one test's configuration files. The user's configuration
// folder is its "user" subfolder and the system ones are "system-a" (the more
// important) and "system-b", so that no test sees another's overrides or the
// machine's own.
class ConfigFolderTest : public ::testing::Test {
protected:
    QString FilePath(const QString& name) const { return m_folder.filePath(name); }
    QString UserConfigPath() const { return FilePath(QStringLiteral("user/kelvra/kelvra.cfg")); }
    QString SystemConfigPath(char which) const
    {
        return FilePath(QStringLiteral("system-%1/kelvra/kelvra.cfg").arg(QLatin1Char(which)));
    }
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
    ScopedEnvironment m_userFolder{"XDG_CONFIG_HOME", FilePath(QStringLiteral("user")).toUtf8()};
    ScopedEnvironment m_systemFolders{
        "XDG_CONFIG_DIRS",
        (FilePath(QStringLiteral("system-a")) + ':' + FilePath(QStringLiteral("system-b"))).toUtf8()};
    ConfigManager m_manager;
};

} // namespace Kvl::Services::ConfigTest
