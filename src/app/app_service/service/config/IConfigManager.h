#pragma once

#include "kvl_app_service_export.h"

#include <Mavix/Core/Delegator.h>
#include <Mavix/Core/ILogger.h>
#include <app_service/service/IManagerBase.h>
#include <app_service/service/MRUProtocol.h>

#include <QList>
#include <QString>
#include <QStringList>

namespace Kvl::Services {

// One entry of the recent-file list (or of the sample list).
struct MRUFile {
    QString path;
    bool isNew = false;
};

// Logging as the configuration file asks for it.
struct LogConfig {
    QString folder;   // absolute; empty: the kernel's log folder
    QString fileName; // empty: "kelvra.log"
    QString pattern;  // empty: the logger's default pattern
    Mavix::Core::ELogSeverity level = Mavix::Core::eLogInfo;
};

// Reads the configuration file and the settings stores, and keeps the per-user
// recent-file list. Recent-file notifications go to the one MRUProtocol delegate.
class KVL_APP_SERVICE_EXPORT IConfigManager : public IManagerBase, public Mavix::Core::Delegator<MRUProtocol> {
public:
    enum SettingType { eSystemSettings = 0, eUISettings = 1, eMiscSettings = 2 };

    ~IConfigManager() override;

    // The configuration file read by the next Initialize.
    virtual void SetConfigFilePath(const QString& path) = 0;
    virtual QString GetConfigFilePath() const = 0;

    // Typed values of a store; the default when the key is missing or unreadable.
    virtual bool GetBoolValue(const QString& key, bool defaultValue, SettingType type) const = 0;
    virtual int GetIntValue(const QString& key, int defaultValue, SettingType type) const = 0;
    virtual double GetRealValue(const QString& key, double defaultValue, SettingType type) const = 0;
    virtual QString GetStringValue(const QString& key, const QString& defaultValue, SettingType type) const = 0;

    // Sections of the configuration file.
    virtual bool IsDebugEnabled() const = 0;
    virtual int GetQuadEngine() const = 0;
    virtual int GetServerConfig() const = 0;
    virtual bool IsDefaultServer() const = 0;
    virtual QStringList GetAppNames() const = 0;
    virtual LogConfig GetLogConfig() const = 0;
    virtual QString GetCacheFolder() const = 0;

    // Recent files, most recent first, kept in the per-user settings.
    virtual void AddRecentFile(const QString& path, bool isNew) = 0;
    virtual void RemoveRecentFile(const QString& path) = 0;
    virtual MRUFile GetRecentFile(int index) const = 0;
    virtual QList<MRUFile> GetRecentFiles() const = 0;
    virtual void SetMaxRecentFiles(int count) = 0;
    virtual int GetMaxRecentFiles() const = 0;
    virtual void announceFileClosed(const QString& path) = 0;
    virtual void announceFileSaved(const QString& path) = 0;

    virtual QList<MRUFile> GetSampleFiles() const = 0;

    virtual QString GetLastOpenedFolder(bool model) const = 0;
    virtual void SetLastOpenedFolder(const QString& folder, bool model) = 0;
};

} // namespace Kvl::Services
