#pragma once

#include <QByteArray>

// The installation's secret for keyed hashes of identifying texts: random
// bytes made once with the system's cryptographic generator and kept in the
// per-user settings of the application (group "Qanto", beside the consent).
// It is never logged and never recorded.
namespace Qanto::InstallationKey {

constexpr int kKeyBytes = 32;

// The stored key; a missing or damaged one is replaced by a new one first.
// When the new key cannot be stored it still serves this call, with a log entry.
QByteArray Load();

} // namespace Qanto::InstallationKey
