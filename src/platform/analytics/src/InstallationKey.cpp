/*
 * Hands out the installation's random key, creating and storing it when the settings hold no
 * usable one. The lock covers reading, creating and storing, so later callers in the process read
 * the first caller's key.
 */
#include "InstallationKey.h"

#include "QantoLog.h"

#include <QRandomGenerator>
#include <QSettings>

#include <array>
#include <mutex>

namespace Qanto::InstallationKey {
namespace {

const QString kGroup = QStringLiteral("Qanto");
const QString kKeyName = QStringLiteral("pseudonymKey");

// Two threads asking at once on a first run must not make two keys.
std::mutex& KeyMutex()
{
    static std::mutex mutex;
    return mutex;
}

// 32 bytes are filled as eight 32-bit words, so kKeyBytes must stay a multiple of four.
QByteArray NewKey()
{
    std::array<quint32, kKeyBytes / sizeof(quint32)> words{};
    QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    return QByteArray(reinterpret_cast<const char*>(words.data()), kKeyBytes);
}

} // namespace

QByteArray Load()
{
    std::lock_guard<std::mutex> lock(KeyMutex());
    QSettings settings;
    settings.beginGroup(kGroup);
    const QByteArray stored = QByteArray::fromBase64(settings.value(kKeyName).toByteArray());
    // A missing entry decodes to an empty array and fails the length check like a truncated one. A
    // replaced key changes every later hash, so old and new pseudonyms no longer match.
    if (stored.size() == kKeyBytes)
        return stored;
    const QByteArray key = NewKey();
    settings.setValue(kKeyName, key.toBase64());
    settings.endGroup();
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        QantoLog(Mavix::Core::eLogWarning, QStringLiteral("cannot store the installation's hash key in %1; "
                                                          "hashed ids hold for this run only")
                                               .arg(settings.fileName()));
    }
    return key;
}

} // namespace Qanto::InstallationKey
