#pragma once

#include <QSettings>
#include <QString>

#include <memory>

namespace Kvl::Services::UserSettings {

// The per-user Qt settings of the program (organisation and application name
// of the program's identity). A fresh object each time, so that values other
// parts of the program wrote are seen.
std::unique_ptr<QSettings> Open();

// Logs a settings store that could not be written.
void CheckWritten(QSettings& settings, const QString& what);

} // namespace Kvl::Services::UserSettings
