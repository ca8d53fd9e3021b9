#include "Kvl/Platform/Registry.h"

#include "../RegistryPath.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QVariant>

namespace Kvl::Platform {

namespace {

using Detail::ERegistryHive;
using Detail::RegistryPath;

// The registry stand-in is a pair of INI files per hive. Machine values can be
// shipped system-wide; everything written lands in the user's folder, whose
// copy wins when both hold a value.
const QString kSystemMachineFile = QStringLiteral("/etc/xdg/kvl-registry/machine.ini");

QString userStoreFile(ERegistryHive hive)
{
    // Honours $XDG_CONFIG_HOME and falls back to ~/.config.
    const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString fileName =
        hive == ERegistryHive::LocalMachine ? QStringLiteral("machine.ini") : QStringLiteral("user.ini");
    return configHome + QStringLiteral("/kvl-registry/") + fileName;
}

// Key path to INI group: "\" becomes "/", and the 32-bit view lives under
// "WOW6432Node/" as it does on Windows. A 64-bit program's default view is 64-bit.
QString groupOf(const RegistryPath& path, RegistryView view)
{
    const QString keys = QString::fromStdWString(Detail::JoinKeys(path, L'/'));
    return view == RegistryView::View32 ? QStringLiteral("WOW6432Node/") + keys : keys;
}

// An empty value name is the key's default value, stored as Qt's native
// registry format names it.
QString valueKeyOf(const std::wstring& name)
{
    return name.empty() ? QStringLiteral("Default") : QString::fromStdWString(name);
}

bool readFrom(const QString& file, const QString& group, const QString& key, std::wstring& value)
{
    if (!QFileInfo::exists(file))
        return false;
    QSettings store(file, QSettings::IniFormat);
    store.setIniCodec("UTF-8");
    if (store.status() != QSettings::NoError)
        return false;
    store.beginGroup(group);
    if (!store.contains(key))
        return false;
    // An unquoted value with commas, as a hand-edited file may hold, reads
    // back as a list; it is still one string.
    const QVariant stored = store.value(key);
    const QString text =
        stored.type() == QVariant::StringList ? stored.toStringList().join(QStringLiteral(", ")) : stored.toString();
    value = text.toStdWString();
    return true;
}

} // namespace

bool ReadRegistryString(const std::wstring& keyPath, const std::wstring& name, std::wstring& value, RegistryView view)
{
    const std::optional<RegistryPath> path = Detail::ParseRegistryPath(keyPath);
    if (!path)
        return false;
    const QString group = groupOf(*path, view);
    const QString key = valueKeyOf(name);
    if (readFrom(userStoreFile(path->hive), group, key, value))
        return true;
    return path->hive == ERegistryHive::LocalMachine && readFrom(kSystemMachineFile, group, key, value);
}

bool WriteRegistryString(const std::wstring& keyPath, const std::wstring& name, const std::wstring& value,
                         RegistryView view)
{
    const std::optional<RegistryPath> path = Detail::ParseRegistryPath(keyPath);
    if (!path)
        return false;
    const QString file = userStoreFile(path->hive);
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QSettings store(file, QSettings::IniFormat);
    store.setIniCodec("UTF-8");
    store.beginGroup(groupOf(*path, view));
    store.setValue(valueKeyOf(name), QString::fromStdWString(value));
    store.endGroup();
    store.sync();
    return store.status() == QSettings::NoError;
}

} // namespace Kvl::Platform
