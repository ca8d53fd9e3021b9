#include "ProgramArguments.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace Kvl {

ProgramArguments ParseProgramArguments(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Views and edits 3D meshes."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption report(QStringLiteral("startup-report"),
                                    QStringLiteral("Start the services, print what was started and stop again."));
    parser.addOption(report);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A mesh to open."), QStringLiteral("[file]"));

    ProgramArguments result;
    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
        return result;
    }
    if (parser.isSet(help)) {
        result.helpOrVersionShown = true;
        result.shownText = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.helpOrVersionShown = true;
        result.shownText = QCoreApplication::applicationName() + QLatin1Char(' ')
                           + QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return result;
    }
    result.startupReport = parser.isSet(report);
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty())
        result.fileToOpen = files.front();
    return result;
}

QStringList ArgumentsFromArgv(int argc, char** argv)
{
    QStringList arguments;
    for (int index = 0; index < argc && argv != nullptr && argv[index] != nullptr; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    return arguments;
}

} // namespace Kvl
