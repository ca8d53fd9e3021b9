#pragma once

#include "IConfigManager.h"
#include "kvl_app_service_export.h"

#include <QString>

#include <memory>

namespace Kvl::Services {

class ConfigManagerPrivate;

// The configuration manager: reads the configuration file with its settings
// stores (formats in docs/configuration.md) and keeps the per-user recent-file
// list, last folders and sample files. Every getter is thread-safe; the
// recent-file operations may be called from any thread.
class KVL_APP_SERVICE_EXPORT ConfigManager : public IConfigManager {
public:
    // The recent-file list's length until SetMaxRecentFiles.
    static constexpr int DefaultMaxRecentFiles = 10;

    ConfigManager();
    ~ConfigManager() override;

    ConfigManager(const ConfigManager&) = delete;
    ConfigManager& operator=(const ConfigManager&) = delete;

    // Reads the shipped configuration file, then the system overrides and the
    // per-user one over it (a later file replaces the single values it
    // gives), then the UI and misc stores, and caps the upload-connection
    // limit, writing a changed limit to the per-user file only. A broken
    // override is logged and skipped. Returns true, or throws
    // std::runtime_error with "Invalid configuration file.", "Failed to read
    // configuration: <reader error>", "Failed to read system configuration.",
    // "Failed to read UI configuration." or "Failed to read misc
    // configuration."; what was read before stays in force then, and no file
    // is written.
    bool Initialize() override;

    // A relative path is taken from the program's folder. Before the first
    // call the path is Kvl::Utilities::GLOBAL_CFG_FILE.
    void SetConfigFilePath(const QString& path) override;
    // Absolute.
    QString GetConfigFilePath() const override;
    // The system overrides in reading order: kelvra/kelvra.cfg in every
    // system configuration folder (XDG_CONFIG_DIRS, by default /etc/xdg).
    static QStringList SystemConfigFilePaths();
    // The per-user override, which takes the program's own writes:
    // kelvra/kelvra.cfg in the user's configuration folder (XDG_CONFIG_HOME,
    // by default ~/.config).
    static QString UserConfigFilePath();

    bool GetBoolValue(const QString& key, bool defaultValue, SettingType type) const override;
    int GetIntValue(const QString& key, int defaultValue, SettingType type) const override;
    double GetRealValue(const QString& key, double defaultValue, SettingType type) const override;
    QString GetStringValue(const QString& key, const QString& defaultValue, SettingType type) const override;

    bool IsDebugEnabled() const override;
    int GetQuadEngine() const override;
    int GetServerConfig() const override;
    bool IsDefaultServer() const override;
    QStringList GetAppNames() const override;
    LogConfig GetLogConfig() const override;
    QString GetCacheFolder() const override;
    // The help content the configuration file names; empty when it names none.
    QString GetHelpPath() const;
    // The file behind a store; empty for a UI or misc store the file names not.
    QString GetStorePath(SettingType type) const;

    void AddRecentFile(const QString& path, bool isNew) override;
    void RemoveRecentFile(const QString& path) override;
    MRUFile GetRecentFile(int index) const override;
    QList<MRUFile> GetRecentFiles() const override;
    void SetMaxRecentFiles(int count) override;
    int GetMaxRecentFiles() const override;
    void announceFileClosed(const QString& path) override;
    void announceFileSaved(const QString& path) override;

    // The per-user group that registers sample files, laid out as the
    // recent-file list.
    static QString SampleFilesGroup();
    QList<MRUFile> GetSampleFiles() const override;

    QString GetLastOpenedFolder(bool model) const override;
    void SetLastOpenedFolder(const QString& folder, bool model) override;

private:
    std::unique_ptr<ConfigManagerPrivate> d;
};

} // namespace Kvl::Services
