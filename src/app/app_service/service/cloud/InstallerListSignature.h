#pragma once

// The check of the installer list the update check reads: the list server
// signs the list's bytes with Ed25519 and sends the signature, base64, in the
// header kInstallerListSignatureHeader; the program holds the public half of
// the key as a setting of the deployment (platform_services.ini,
// [updates] installerListKey: base64 of the key's 32 bytes), never built in.
#include <QByteArray>
#include <QString>

namespace Kvl::Services {

extern const char* const kInstallerListSignatureHeader;

enum class EInstallerListCheck { eSigned, eNoKey, eBadKey, eUnsigned, eMismatch };

// Whether `list` carries `signature` (base64) by the key `publicKey` (base64).
EInstallerListCheck CheckInstallerList(const QByteArray& list, const QByteArray& signature, const QString& publicKey);

// The key of the deployment's setting; empty when there is none.
QString InstallerListKey();

// Why a list is refused, for the log; empty for eSigned.
QString InstallerListRefusal(EInstallerListCheck check);

} // namespace Kvl::Services
