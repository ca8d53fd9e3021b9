/*
 * Serves the app list from a public member that a test may change at any time, even after the
 * manager under test was built, since GetAppNames() returns its current content. The typed getters
 * hand back the caller's default and the setters drop their arguments, so nothing set through the
 * interface can be read back.
 */
#pragma once

// A configuration manager that answers only the app list; everything else has
// neutral answers, since the app manager asks for nothing more.

#include <app_service/service/config/IConfigManager.h>

#include <QStringList>

// A pure virtual method added to the interface needs an override here too, or the tests that
// create this class no longer compile.
class FakeConfigManager : public Kvl::Services::IConfigManager {
public:
    // Handed on as it stands, with order, duplicates and unusable names kept, because the tests
    // rely on exactly those.
    QStringList appNames;

    QStringList GetAppNames() const override { return appNames; }

    bool Initialize() override { return true; }
    void SetConfigFilePath(const QString&) override {}
    QString GetConfigFilePath() const override { return {}; }
    bool GetBoolValue(const QString&, bool defaultValue, SettingType) const override { return defaultValue; }
    int GetIntValue(const QString&, int defaultValue, SettingType) const override { return defaultValue; }
    double GetRealValue(const QString&, double defaultValue, SettingType) const override { return defaultValue; }
    QString GetStringValue(const QString&, const QString& defaultValue, SettingType) const override
    {
        return defaultValue;
    }
    bool IsDebugEnabled() const override { return false; }
    int GetQuadEngine() const override { return 0; }
    int GetServerConfig() const override { return 0; }
    bool IsDefaultServer() const override { return true; }
    Kvl::Services::LogConfig GetLogConfig() const override { return {}; }
    QString GetCacheFolder() const override { return {}; }
    void AddRecentFile(const QString&, bool) override {}
    void RemoveRecentFile(const QString&) override {}
    // The index is ignored: any position gives a default entry, although the list is empty.
    Kvl::Services::MRUFile GetRecentFile(int) const override { return {}; }
    QList<Kvl::Services::MRUFile> GetRecentFiles() const override { return {}; }
    void SetMaxRecentFiles(int) override {}
    int GetMaxRecentFiles() const override { return 0; }
    void announceFileClosed(const QString&) override {}
    void announceFileSaved(const QString&) override {}
    QList<Kvl::Services::MRUFile> GetSampleFiles() const override { return {}; }
    QString GetLastOpenedFolder(bool) const override { return {}; }
    void SetLastOpenedFolder(const QString&, bool) override {}
};
