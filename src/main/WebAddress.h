#pragma once

#include <QString>
#include <QUrl>

namespace Kvl {

// Addresses come from the configuration and the settings, which anyone who
// can write a file may change: only https addresses with a host are opened,
// never a local file or another scheme that would launch a program.
bool IsOpenableWebAddress(const QUrl& address);

// The address the system settings hold under the key when it may be opened;
// empty when none is configured or the text is no openable address. There
// is no built-in address: a link button without one is not shown.
QString ConfiguredWebAddress(const QString& key);

// Hands an openable address to the desktop's browser; false for any other
// text and when the desktop refuses it.
bool OpenWebAddress(const QString& text);

} // namespace Kvl
