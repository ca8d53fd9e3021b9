/*
 * Keeps the consent answer in QSettings and tells "no" apart from "never asked" by whether the key
 * exists.
 */
#include "ConsentStore.h"

#include "QantoLog.h"

#include <QSettings>

namespace Qanto::ConsentStore {
namespace {

const QString kGroup = QStringLiteral("Qanto");
const QString kConsentKey = QStringLiteral("consent");

} // namespace

std::optional<bool> Load()
{
    QSettings settings;
    settings.beginGroup(kGroup);
    if (!settings.contains(kConsentKey))
        return std::nullopt;
    return settings.value(kConsentKey).toBool();
}

bool Save(bool given)
{
    QSettings settings;
    settings.beginGroup(kGroup);
    settings.setValue(kConsentKey, given);
    settings.endGroup();
    // setValue alone may only change memory; sync() writes it out, so that status() can report a
    // failed write.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    QantoLog(Mavix::Core::eLogError,
             QStringLiteral("cannot store the usage-data consent in %1").arg(settings.fileName()));
    return false;
}

} // namespace Qanto::ConsentStore
