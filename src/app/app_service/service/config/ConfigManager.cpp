/*
 * Loads the shipped configuration, lays the system's and then the user's override files over it,
 * and answers lookups from the merged result. Initialize builds everything in local objects and
 * moves it into the shared private object under the write lock, so a failed load throws and leaves
 * the previous configuration in force. The configuration getters take the read lock and return
 * copies. A path given to SetConfigFilePath takes effect in the loaded values only with the next
 * Initialize. Recent files are kept in a separate list with notifications to delegates, while
 * sample files and last opened folders come from UserSettings on each call.
 */
#include "ConfigManager.h"

#include "ConfigFile.h"
#include "RecentFileList.h"
#include "SettingsStore.h"
#include "UserSettings.h"

#include <Kvl/Platform/InstallLayout.h>
#include <app_service/service/reporting/AppServiceLog.h>
#include <common_util/ConfigKeys.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QStandardPaths>
#include <QThreadPool>
#include <QWriteLocker>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

namespace Kvl::Services {

IConfigManager::~IConfigManager() = default;

namespace {

// Texts of the exceptions that leave Initialize. Only kFailedToRead is a prefix, completed with
// the parser's detail; the others are thrown as they stand.
const char* const kInvalidFile = "Invalid configuration file.";
const char* const kFailedToRead = "Failed to read configuration: ";
const char* const kFailedSystem = "Failed to read system configuration.";
const char* const kFailedUi = "Failed to read UI configuration.";
const char* const kFailedMisc = "Failed to read misc configuration.";

// The path and detail are logged for every result, because the exception carries the path in no
// case and the detail only for a malformed file. It must not return: Initialize goes on to use the
// file as read.
[[noreturn]] void FailToRead(ConfigFile::EReadResult result, const QString& path, const QString& detail)
{
    AppServiceLog(Mavix::Core::eLogError, QStringLiteral("Configuration file %1 cannot be used: %2").arg(path, detail));
    switch (result) {
    case ConfigFile::eReadMalformed: throw std::runtime_error(kFailedToRead + detail.toStdString());
    case ConfigFile::eReadSystemFailed: throw std::runtime_error(kFailedSystem);
    default: throw std::runtime_error(kInvalidFile);
    }
}

// A store the configuration file names but that does not exist is empty: the
// program runs on the built-in defaults. One that exists must be readable.
SettingsStore ReadStore(const QString& path, const char* failure)
{
    // Stays empty without a message when the configuration names no store, and with a warning when
    // the named file is missing.
    SettingsStore store;
    if (path.isEmpty())
        return store;
    if (!QFileInfo::exists(path)) {
        AppServiceLog(Mavix::Core::eLogWarning,
                      QStringLiteral("Settings store %1 does not exist; its defaults are used.").arg(path));
        return store;
    }
    QString reason;
    if (!store.ReadFile(path, &reason)) {
        AppServiceLog(Mavix::Core::eLogError, QStringLiteral("Settings store %1 cannot be used: %2").arg(path, reason));
        // Reaches the caller of Initialize before the write lock is taken, so the stores in use
        // are not touched.
        throw std::runtime_error(failure);
    }
    return store;
}

// More simultaneous uploads than half the pool's threads would starve the
// other pool work, so the stored limit is capped once per start. A changed
// value is kept in the per-user configuration, never in the shipped file or a
// system override. A file that cannot be written keeps its value; the cap
// still holds for this run.
void CapUploadConnectionLimit(ConfigContent& content, ConfigFile& userFile)
{
    const QString& key = Kvl::Utilities::CFG_ELEM_UPLOAD_CONNECTION_LIMIT;
    const int fallback = Kvl::Utilities::CFG_ELEM_UPLOAD_CONNECTION_LIMIT_DEFAULT_VALUE;
    const std::optional<QString> stored = content.system.Text(key);
    // Three cases: a stored number, the fallback when there is no entry, and nullopt when the
    // entry is not a number.
    const std::optional<int> storedValue = stored ? SettingsStore::ToInt(*stored) : std::optional<int>(fallback);
    // With 8 pool threads the cap is 4: a stored 10 becomes 4 and a stored 3 stays. With 1 thread
    // the cap is 0, and the lower bound of 1 keeps one connection possible.
    const int cap = QThreadPool::globalInstance()->maxThreadCount() / 2;
    const int limit = std::max(1, std::min(storedValue.value_or(fallback), cap));
    // Set in the merged content before any attempt to save, so the limit holds for this run
    // whatever happens to the file.
    content.system.SetText(key, QString::number(limit));
    // Nothing is written when the value was already right, nor when the entry is missing and the
    // fallback fits. An entry that is not a number compares unequal to any limit, so it is
    // replaced in the user's file.
    if (storedValue == limit)
        return;
    // An empty path is how ReadOverrides marks that there is no file to write to.
    if (userFile.Path().isEmpty()) {
        AppServiceLog(Mavix::Core::eLogWarning,
                      QStringLiteral("The upload connection limit %1 is not saved: the per-user configuration "
                                     "cannot be read.")
                          .arg(limit));
        return;
    }
    QString reason;
    if (!userFile.WriteSetting(key, QString::number(limit), &reason))
        AppServiceLog(Mavix::Core::eLogWarning,
                      QStringLiteral("The upload connection limit %1 could not be saved in %2: %3")
                          .arg(limit)
                          .arg(userFile.Path(), reason));
}

// Reads one override file over the content. A missing one is no override; a
// broken one is reported and skipped. Returns the file when it was read.
std::optional<ConfigFile> ReadOverride(const QString& path, ConfigContent& content)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    ConfigFile file;
    QString detail;
    // The content is touched only after a complete read, so a broken override changes none of it,
    // not even through the sections before the error.
    if (file.Read(path, &detail) != ConfigFile::eReadOk) {
        AppServiceLog(Mavix::Core::eLogError,
                      QStringLiteral("Configuration override %1 is skipped: %2").arg(path, detail));
        return std::nullopt;
    }
    content.Override(file.Content());
    AppServiceLog(Mavix::Core::eLogInfo, QStringLiteral("Configuration override read from %1.").arg(path));
    return file;
}

// Empty for no folder: a relative path would be taken from the working folder.
QString OverrideFile(const QString& configFolder)
{
    if (configFolder.isEmpty())
        return QString();
    // For the folder /etc/xdg this gives the configuration file inside /etc/xdg/kelvra.
    return QDir(configFolder).filePath(QStringLiteral("kelvra/") + Kvl::Utilities::GLOBAL_CFG_FILE);
}

// Where the shipped configuration is: the program's folder in the build
// folder, the data folder of an installed tree.
QString ShippedFolder()
{
    // Without an application object the working folder is used, so a call made before that object
    // exists can give another folder than a later one.
    if (!QCoreApplication::instance())
        return QDir::currentPath();
    return QString::fromStdWString(Kvl::Platform::InstallFolder(Kvl::Platform::EInstallFolder::eData));
}

// The number a group name ends with ("File12" -> 12); -1 without one.
int TrailingNumber(const QString& name)
{
    // Walks back over the digits at the end: for "File12" start stops at 4 and "12" is converted.
    // A name without digits leaves an empty text, which does not convert and gives -1, as does a
    // number too large for int.
    int start = name.size();
    while (start > 0 && name.at(start - 1).isDigit())
        --start;
    bool ok = false;
    const int number = name.mid(start).toInt(&ok);
    return ok ? number : -1;
}

// A relative sample path is looked up in the application's data folders, then
// in the shipped data.
QString ExistingSamplePath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    // An absolute path is checked only where it points and is not searched for elsewhere. An empty
    // result means "not there", and GetSampleFiles leaves such a sample out.
    if (QFileInfo(path).isAbsolute())
        return QFileInfo::exists(path) ? QDir::cleanPath(path) : QString();
    QString found = QStandardPaths::locate(QStandardPaths::AppDataLocation, path);
    // The application object is required because ShippedFolder would otherwise give the working
    // folder, and a file that happens to lie there would be taken for a sample.
    if (found.isEmpty() && QCoreApplication::instance()) {
        const QString shipped = QDir(ShippedFolder()).filePath(path);
        if (QFileInfo::exists(shipped))
            found = shipped;
    }
    return found.isEmpty() ? QString() : QDir::cleanPath(found);
}

// Used for reading and writing alike, so both sides agree on the key.
const QString& LastFolderKey(bool model)
{
    return model ? Kvl::Utilities::CFG_ELEM_LASTOPENEDMODEL_FOLDER_PATH
                 : Kvl::Utilities::CFG_ELEM_LASTOPENEDIMAGE_FOLDER_PATH;
}

// Reads the system overrides and then the user's over the content. Returns the
// user's file, which takes the program's writes; without a path when it cannot
// be written (it is broken, or there is no user folder).
ConfigFile ReadOverrides(const QString& shippedFile, ConfigContent& content)
{
    // Canonical paths resolve links, so the shipped file is recognised even when a configuration
    // folder links to it. A missing file gives an empty path, which cannot equal this one, since
    // the shipped file has been read by now.
    const QString shippedPath = QFileInfo(shippedFile).canonicalFilePath();
    const auto isShipped = [&shippedPath](const QString& file) {
        return QFileInfo(file).canonicalFilePath() == shippedPath;
    };
    // Each file overrides those before it, so the list must come with the least important first,
    // and the user's file is read after all of them.
    for (const QString& system : ConfigManager::SystemConfigFilePaths()) {
        if (!isShipped(system))
            ReadOverride(system, content);
    }
    const QString userPath = ConfigManager::UserConfigFilePath();
    // When the user's path leads to the shipped file, a file without a path is returned, so the
    // program does not write its changes there.
    if (userPath.isEmpty() || isShipped(userPath))
        return ConfigFile();
    if (std::optional<ConfigFile> read = ReadOverride(userPath, content))
        return std::move(*read);
    // ReadOverride returned nothing, so the file is either broken or missing. A broken one stays
    // as the user left it and gets no writes; a missing one is prepared in memory and appears on
    // disk with the first write.
    return QFileInfo::exists(userPath) ? ConfigFile() : ConfigFile::Create(userPath);
}

} // namespace

class ConfigManagerPrivate {
public:
    // The pointer leads into this object, so the caller must hold the lock for as long as it is
    // used. The system settings are the merged ones, overrides and capped upload limit included. A
    // type outside the enumeration gives nullptr.
    const SettingsStore* Store(IConfigManager::SettingType type) const
    {
        switch (type) {
        case IConfigManager::eSystemSettings: return &content.system;
        case IConfigManager::eUISettings: return &uiStore;
        case IConfigManager::eMiscSettings: return &miscStore;
        }
        return nullptr;
    }

    // Runs read while the lock is held and returns its result by value, so nothing refers to the
    // store after the lock is released. The default is used here only when there is no store for
    // the type; a missing key is left to read.
    template<class T, class Read>
    T Value(IConfigManager::SettingType type, const T& defaultValue, Read read) const
    {
        QReadLocker reading(&lock);
        const SettingsStore* store = Store(type);
        return store ? read(*store) : defaultValue;
    }

    // Takes no lock itself; the caller must hold it while using the reference.
    const ConfigContent& Content() const { return content; }

    // Guards the paths, the content and both stores. It is mutable so that const getters can lock
    // it for reading.
    mutable QReadWriteLock lock;
    // A relative path, which GetConfigFilePath resolves against the shipped folder.
    QString configPath = Kvl::Utilities::GLOBAL_CFG_FILE;
    QString shippedPath;
    ConfigContent content; // the shipped file with the overrides over it
    SettingsStore uiStore;
    SettingsStore miscStore;
    RecentFileList recentFiles{ConfigManager::DefaultMaxRecentFiles};
};

ConfigManager::ConfigManager() : d(std::make_unique<ConfigManagerPrivate>()) {}

// Defaulted here, where ConfigManagerPrivate is a complete type, as the owning pointer needs in
// order to delete it.
ConfigManager::~ConfigManager() = default;

// Returns true or throws std::runtime_error; no path returns false.
bool ConfigManager::Initialize()
{
    const QString path = GetConfigFilePath();
    ConfigFile shipped;
    QString detail;
    const ConfigFile::EReadResult result = shipped.Read(path, &detail);
    if (result != ConfigFile::eReadOk)
        FailToRead(result, path, detail);
    ConfigContent content = shipped.Content();
    // Overrides come before the stores, because an override can name other store files. The upload
    // limit is capped after them, so the cap applies to the value that finally counts.
    ConfigFile user = ReadOverrides(path, content);
    SettingsStore uiStore = ReadStore(content.uiStorePath, kFailedUi);
    SettingsStore miscStore = ReadStore(content.miscStorePath, kFailedMisc);
    CapUploadConnectionLimit(content, user);
    {
        // Files are read before this point, so readers are held up only for the moves, and they
        // see either the old configuration or the complete new one.
        QWriteLocker writing(&d->lock);
        d->shippedPath = shipped.Path();
        d->content = std::move(content);
        d->uiStore = std::move(uiStore);
        d->miscStore = std::move(miscStore);
    }
    AppServiceLog(Mavix::Core::eLogInfo, QStringLiteral("Configuration read from %1.").arg(path));
    return true;
}

void ConfigManager::SetConfigFilePath(const QString& path)
{
    QWriteLocker writing(&d->lock);
    d->configPath = path;
}

QString ConfigManager::GetConfigFilePath() const
{
    QReadLocker reading(&d->lock);
    // An absolute configPath is kept as it is; a relative one is taken from the shipped folder,
    // not from the working folder.
    return QDir::cleanPath(QDir(ShippedFolder()).absoluteFilePath(d->configPath));
}

// XDG_CONFIG_DIRS names the most important folder first, so it is read last.
QStringList ConfigManager::SystemConfigFilePaths()
{
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // The user's own folder is in this list too. It is taken out because ReadOverrides reads that
    // file separately, after the system's.
    folders.removeAll(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    QStringList files;
    // With the folders /a and /b in this order, the file under /b is listed first and the one
    // under /a last, so /a wins where both give a value.
    for (auto folder = folders.crbegin(); folder != folders.crend(); ++folder) {
        if (!folder->isEmpty())
            files.append(OverrideFile(*folder));
    }
    return files;
}

QString ConfigManager::UserConfigFilePath()
{
    return OverrideFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

// The default is passed twice: to Value for an unknown type, and to the store for the lookup
// itself. The three getters below work the same way.
bool ConfigManager::GetBoolValue(const QString& key, bool defaultValue, SettingType type) const
{
    return d->Value(type, defaultValue, [&](const SettingsStore& store) { return store.Bool(key, defaultValue); });
}

int ConfigManager::GetIntValue(const QString& key, int defaultValue, SettingType type) const
{
    return d->Value(type, defaultValue, [&](const SettingsStore& store) { return store.Int(key, defaultValue); });
}

double ConfigManager::GetRealValue(const QString& key, double defaultValue, SettingType type) const
{
    return d->Value(type, defaultValue, [&](const SettingsStore& store) { return store.Real(key, defaultValue); });
}

QString ConfigManager::GetStringValue(const QString& key, const QString& defaultValue, SettingType type) const
{
    return d->Value(type, defaultValue, [&](const SettingsStore& store) { return store.String(key, defaultValue); });
}

bool ConfigManager::IsDebugEnabled() const
{
    QReadLocker reading(&d->lock);
    return d->Content().debug;
}

int ConfigManager::GetQuadEngine() const
{
    QReadLocker reading(&d->lock);
    return d->Content().quadEngine;
}

int ConfigManager::GetServerConfig() const
{
    QReadLocker reading(&d->lock);
    return d->Content().serverConfig;
}

// Also true before Initialize and after a server number that was not valid, since both leave 0.
bool ConfigManager::IsDefaultServer() const
{
    return GetServerConfig() == 0;
}

QStringList ConfigManager::GetAppNames() const
{
    QReadLocker reading(&d->lock);
    return d->Content().appNames;
}

LogConfig ConfigManager::GetLogConfig() const
{
    QReadLocker reading(&d->lock);
    return d->Content().log;
}

QString ConfigManager::GetCacheFolder() const
{
    QReadLocker reading(&d->lock);
    return d->Content().cacheFolder;
}

QString ConfigManager::GetHelpPath() const
{
    QReadLocker reading(&d->lock);
    return d->Content().helpPath;
}

QString ConfigManager::GetStorePath(SettingType type) const
{
    QReadLocker reading(&d->lock);
    switch (type) {
    // The shipped file is named even when entries come from an override; the path is empty until
    // Initialize has succeeded.
    case eSystemSettings: return d->shippedPath;
    case eUISettings: return d->Content().uiStorePath;
    case eMiscSettings: return d->Content().miscStorePath;
    }
    return QString();
}

void ConfigManager::AddRecentFile(const QString& path, bool isNew)
{
    if (RecentFileList::NormalizedPath(path).isEmpty()) {
        AppServiceLog(Mavix::Core::eLogWarning, QStringLiteral("An empty path is not added to the recent files."));
        return;
    }
    // Delegates are told only when Add returns true, and they get the normalised path instead of
    // the one passed in.
    if (d->recentFiles.Add(path, isNew))
        delegate(&MRUProtocol::fileLoaded, RecentFileList::NormalizedPath(path));
}

void ConfigManager::RemoveRecentFile(const QString& path)
{
    d->recentFiles.Remove(path);
}

MRUFile ConfigManager::GetRecentFile(int index) const
{
    return d->recentFiles.At(index);
}

QList<MRUFile> ConfigManager::GetRecentFiles() const
{
    return d->recentFiles.All();
}

void ConfigManager::SetMaxRecentFiles(int count)
{
    d->recentFiles.SetMaxCount(count);
}

int ConfigManager::GetMaxRecentFiles() const
{
    return d->recentFiles.MaxCount();
}

// Only notifies: the recent list is not changed, and the path goes out as given, without being
// normalised. The same holds for announceFileSaved.
void ConfigManager::announceFileClosed(const QString& path)
{
    delegate(&MRUProtocol::fileClosed, path);
}

void ConfigManager::announceFileSaved(const QString& path)
{
    delegate(&MRUProtocol::fileSaved, path);
}

QString ConfigManager::SampleFilesGroup()
{
    return QStringLiteral("Sample File List");
}

// Subgroups in the order of their numbers ("File2" before "File10"); a
// sample whose file is not there is left out.
QList<MRUFile> ConfigManager::GetSampleFiles() const
{
    const auto settings = UserSettings::Open();
    settings->beginGroup(SampleFilesGroup());
    QStringList groups = settings->childGroups();
    // Ordered by number, then by name, so "File02" comes before "File2". Groups without a number
    // count as -1 and come first.
    std::stable_sort(groups.begin(), groups.end(), [](const QString& a, const QString& b) {
        return std::make_pair(TrailingNumber(a), a) < std::make_pair(TrailingNumber(b), b);
    });
    QList<MRUFile> samples;
    for (const QString& group : groups) {
        settings->beginGroup(group);
        const QString path = ExistingSamplePath(settings->value(QStringLiteral("path")).toString());
        const bool isNew = settings->value(QStringLiteral("new"), false).toBool();
        // The group is closed before the sample is judged, so a skipped sample does not leave it
        // open and the next beginGroup does not nest inside it.
        settings->endGroup();
        if (!path.isEmpty())
            samples.append(MRUFile{path, isNew});
    }
    return samples;
}

QString ConfigManager::GetLastOpenedFolder(bool model) const
{
    const auto settings = UserSettings::Open();
    settings->beginGroup(Kvl::Utilities::CFG_ELEM_GENERAL);
    // Gives an empty string when no folder has been stored yet.
    return settings->value(LastFolderKey(model)).toString();
}

void ConfigManager::SetLastOpenedFolder(const QString& folder, bool model)
{
    const auto settings = UserSettings::Open();
    settings->beginGroup(Kvl::Utilities::CFG_ELEM_GENERAL);
    settings->setValue(LastFolderKey(model), folder);
    settings->endGroup();
    // setValue reports no failure of its own, so the outcome is looked at in a step after it.
    UserSettings::CheckWritten(*settings, LastFolderKey(model));
}

} // namespace Kvl::Services
