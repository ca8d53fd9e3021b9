#include "ConsentStore.h"

#include <Mavix/Core/Kernel.h>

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
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    const std::wstring file = settings.fileName().toStdWString();
    Mavix::Core::Kernel::Instance().Logger()->Log(
        Mavix::Core::eLogError, L"Qanto: cannot store the usage-data consent in %s", file.c_str());
    return false;
}

} // namespace Qanto::ConsentStore
