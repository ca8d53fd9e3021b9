/*
 * Locates the translation catalogues and installs the one that suits a locale; the program calls
 * both functions once its application object exists, before any window.
 */
#include "ProgramTranslator.h"

#include <Kvl/Platform/InstallLayout.h>

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

namespace Kvl {

QString ProgramTranslationsFolder()
{
    const QString data = QString::fromStdWString(Platform::InstallFolder(Platform::EInstallFolder::eData));
    return QDir(data.isEmpty() ? QCoreApplication::applicationDirPath() : data)
        .filePath(QStringLiteral("translations"));
}

std::unique_ptr<QTranslator> InstallProgramTranslator(const QLocale& locale, const QString& folder)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("kelvra"), QStringLiteral("_"), folder, QStringLiteral(".qm")))
        return nullptr;
    // The application takes no ownership and destroying a QTranslator removes it, so the caller
    // must hold the result for as long as texts are translated.
    if (!QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}

} // namespace Kvl
