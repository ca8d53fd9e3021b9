/*
 * Checks the four import arguments and turns them into paths with forward slashes, from which the
 * project's file path is then built. Parsing stops at the first unusable argument with a reason
 * that quotes it as given where there is text to quote.
 */
#include "KeystraCommandLine.h"

#include <QDir>

namespace {

// Callers may build paths with either separator; on POSIX a '\' can only be one.
QString withForwardSlashes(QString path)
{
#ifndef Q_OS_WIN
    path.replace('\\', '/');
#endif
    return QDir::fromNativeSeparators(path);
}

} // namespace

// For the folder /out and the base name part this gives /out/part.qvp.
QString KeystraArguments::projectPath() const
{
    return QDir(outputFolder).filePath(baseName + QStringLiteral(".qvp"));
}

QString KeystraCommandLine::usage()
{
    return QStringLiteral("usage: Keystra.exe --import <absolute output folder> <base name> <package path>");
}

bool KeystraCommandLine::parse(const QStringList& arguments, KeystraArguments& out, QString& error)
{
    if (arguments.size() != 4) {
        error = QStringLiteral("expected 4 arguments, got %1").arg(arguments.size());
        return false;
    }
    if (arguments[0] != QLatin1String("--import")) {
        error = QStringLiteral("unknown option \"%1\"").arg(arguments[0]);
        return false;
    }
    // The fields are filled before they are checked, so `out` is meaningful only when parse
    // returns true.
    out.outputFolder = QDir::cleanPath(withForwardSlashes(arguments[1]));
    out.baseName = arguments[2];
    out.packagePath = withForwardSlashes(arguments[3]);
    if (out.outputFolder.isEmpty() || !QDir::isAbsolutePath(out.outputFolder)) {
        error = QStringLiteral("the output folder \"%1\" is not an absolute path").arg(arguments[1]);
        return false;
    }
    // Refusing separators keeps the project file directly inside the output folder.
    if (out.baseName.isEmpty() || out.baseName.contains('/') || out.baseName.contains('\\')) {
        error = QStringLiteral("the base name \"%1\" is not a plain file name").arg(arguments[2]);
        return false;
    }
    if (out.packagePath.isEmpty()) {
        error = QStringLiteral("no package path was given");
        return false;
    }
    return true;
}
