#pragma once

#include <QString>

#include <memory>

class QLocale;
class QTranslator;

namespace Kvl {

// The folder the program's catalogues ship in: "translations" in the data
// folder (next to the program in the build folder).
QString ProgramTranslationsFolder();

// Loads the catalogue for locale from folder ("kelvra_<language>[_<country>].qm",
// the closest match first) and installs it for the running application.
// Null when no catalogue for the locale is there: the texts stay English.
std::unique_ptr<QTranslator> InstallProgramTranslator(const QLocale& locale, const QString& folder);

} // namespace Kvl
