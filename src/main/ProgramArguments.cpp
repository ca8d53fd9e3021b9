/*
 * Turns the command line into a ProgramArguments result and composes the help and version texts,
 * returning them, like a parse error, as strings rather than printing them. ArgumentsFromArgv
 * decodes the raw arguments, WithoutQtOptions takes Qt's own options out of such a list, and
 * ParseProgramArguments reads what the program itself understands. The parser is not told of Qt's
 * options, so one still in the list makes the parse fail. One table of Qt options serves both the
 * removal and the extended help.
 */
#include "ProgramArguments.h"

#include "BatchCommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QList>

namespace Kvl {

namespace {

// The column, counted from 0 and including Row's two-space indent, where the descriptions start.
constexpr int kOptionColumn = 28;

// One-letter names get one dash and longer names two: h and help give "-h, --help". A value name
// follows once, after the last name.
QString OptionNames(const QCommandLineOption& option)
{
    QStringList names;
    for (const QString& name : option.names())
        names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    QString text = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        text += QStringLiteral(" <") + option.valueName() + QLatin1Char('>');
    return text;
}

// Pads the left text to the description column: "-h, --help" takes 12 characters with the indent,
// so 16 spaces follow. A left text that reaches the column leaves no room for a gap, so its
// description moves to the next line: "-platformpluginpath <path>" is exactly 28 with the indent
// and wraps.
QString Row(const QString& left, const QString& right)
{
    QString text = QStringLiteral("  ") + left;
    text += text.size() < kOptionColumn ? QString(kOptionColumn - text.size(), QLatin1Char(' '))
                                        : QStringLiteral("\n") + QString(kOptionColumn, QLatin1Char(' '));
    return text + right + QLatin1Char('\n');
}

// Qt's own options, which the application object reads and takes out of the
// command line; before it exists they are skipped here. Qt can list them only
// with an application object, so the help lists them from here.
struct QtOption {
    const char* name;
    const char* value; // null for an option without a value
    const char* meaning;
};

// Names stand without dashes and are compared exactly. Whether the value is null also decides if
// WithoutQtOptions drops the following argument, so a wrong entry here could swallow a file name.
const QtOption kQtOptions[] = {
    {"platform", "name", "the windowing platform: xcb, wayland, offscreen, ..."},
    {"platformpluginpath", "path", "where the platform plug-ins are looked for"},
    {"platformtheme", "name", "the platform theme"},
    {"plugin", "plugin", "an additional input plug-in"},
    {"display", "display", "the X display (xcb)"},
    {"geometry", "geometry", "the size and place of the first window (xcb)"},
    {"qwindowgeometry", "geometry", "the size and place of the first window"},
    {"qwindowtitle", "title", "the title of the first window"},
    {"qwindowicon", "file", "the icon of the first window"},
    {"style", "style", "the widget style"},
    {"stylesheet", "file", "an application style sheet"},
    {"session", "session", "restores the session"},
    {"reverse", nullptr, "lays the interface out right to left"},
    {"widgetcount", nullptr, "prints how many widgets were left at the end"},
};

// The Qt option the argument names, as "-name", "--name" or "-name=value".
const QtOption* QtOptionOf(const QString& argument, bool& valueInside)
{
    QString name = argument;
    if (name.startsWith(QLatin1String("--")))
        name.remove(0, 1);
    if (!name.startsWith(QLatin1Char('-')))
        return nullptr;
    name.remove(0, 1);
    // The sign must have a name before it: "-style=fusion" becomes "style" with its value inside,
    // while "-=x" stays whole and matches nothing.
    const int equals = name.indexOf(QLatin1Char('='));
    valueInside = equals > 0;
    if (valueInside)
        name.truncate(equals);
    // An option that takes no value is not matched when one is attached, so "-reverse=1" is left
    // for the parser.
    for (const QtOption& option : kQtOptions)
        if (name == QLatin1String(option.name) && (option.value != nullptr || !valueInside))
            return &option;
    return nullptr;
}

QString QtOptionsText()
{
    QString text = QStringLiteral("\nQt options:\n");
    for (const QtOption& option : kQtOptions) {
        QString names = QStringLiteral("-") + QLatin1String(option.name);
        if (option.value != nullptr)
            names += QStringLiteral(" <") + QLatin1String(option.value) + QLatin1Char('>');
        text += Row(names, QLatin1String(option.meaning));
    }
    return text;
}

// The program's own exit codes (EExitCode), in the help.
const struct {
    int code;
    const char* meaning;
} kExitCodeTexts[] = {
    {eExitSuccess, "done"},
    {eExitStartFailed, "the start failed: graphics system, services or configuration"},
    {eExitUsage, "the command line cannot be used"},
    {eExitDocumentsFailed, "the document service did not start"},
    {eExitWindowFailed, "the main window could not be set up"},
};

// Composed here rather than by QCommandLineParser::helpText, which needs the
// application object: help is answered before anything starts.
QString HelpText(const QList<QCommandLineOption>& options, bool withQtOptions)
{
    QString text = QStringLiteral("Usage: kelvra [options] [file]\n"
                                  "       kelvra --quillon | --cmdline | --batch ...\n"
                                  "Views and edits 3D meshes.\n\nOptions:\n");
    for (const QCommandLineOption& option : options)
        text += Row(OptionNames(option), option.description());
    text += QStringLiteral("\nArguments:\n");
    text += Row(QStringLiteral("file"),
                QStringLiteral("A mesh to open: OBJ, PLY, STL, FBX, OFF, a .qvm package or a .qvp scan project. Of "
                               "several, the first opens and the window names the others."));
    text += QStringLiteral("\nExit codes:\n");
    // The code is right-aligned in two characters, so one-digit and two-digit codes would line up.
    for (const auto& entry : kExitCodeTexts)
        text += QStringLiteral("  %1  %2\n").arg(entry.code, 2).arg(QLatin1String(entry.meaning));
    text += QLatin1Char('\n') + BatchModesHelpText();
    if (withQtOptions)
        text += QtOptionsText();
    return text;
}

} // namespace

// The first entry must be the program name, which the parser skips. The outcomes exclude each
// other in this order: parse error, help, version, normal start. With both -v and -h the help is
// shown, and the report flag and files are filled in only for a normal start.
ProgramArguments ParseProgramArguments(const QStringList& arguments)
{
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Prints this help and stops."));
    const QCommandLineOption helpAll(QStringLiteral("help-all"),
                                     QStringLiteral("Prints this help with Qt's own options and stops."));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Prints the version and stops."));
    const QCommandLineOption report(QStringLiteral("startup-report"),
                                    QStringLiteral("Starts the services, prints what was started and stops again."));
    const QList<QCommandLineOption> options{help, helpAll, version, report};

    QCommandLineParser parser;
    parser.addOptions(options);
    // This only describes the argument to the parser and sets no limit; several files are all
    // returned in filesToOpen.
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A mesh to open."), QStringLiteral("[file]"));

    ProgramArguments result;
    // Unlike process(), parse() hands a failure back instead of ending the program, so the caller
    // decides what to do with the error.
    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
        return result;
    }
    if (parser.isSet(help) || parser.isSet(helpAll)) {
        result.helpOrVersionShown = true;
        result.shownText = HelpText(options, parser.isSet(helpAll));
        return result;
    }
    if (parser.isSet(version)) {
        result.helpOrVersionShown = true;
        // Both values are static in QCoreApplication and can be read before an application object
        // exists, but they must be set before this call to appear here.
        result.shownText = QCoreApplication::applicationName() + QLatin1Char(' ')
                           + QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return result;
    }
    result.startupReport = parser.isSet(report);
    result.filesToOpen = parser.positionalArguments();
    return result;
}

// For "kelvra -platform offscreen -style=fusion a.obj" the result is "kelvra a.obj": the first
// option takes the next argument with it, the second carries its value inside.
QStringList WithoutQtOptions(const QStringList& arguments)
{
    QStringList kept;
    for (int index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments.at(index);
        // Everything after "--" is a file name even if it looks like an option. The marker itself
        // is kept too, so that the parser applies the same rule.
        if (argument == QLatin1String("--")) {
            kept += arguments.mid(index);
            break;
        }
        bool valueInside = false;
        // Entry 0 is the program name and is kept whatever it looks like.
        const QtOption* option = index > 0 ? QtOptionOf(argument, valueInside) : nullptr;
        // A separate value is skipped unread, even if it starts with a dash; if the option comes
        // last, the loop simply ends.
        if (option == nullptr)
            kept.append(argument);
        else if (option->value != nullptr && !valueInside)
            ++index;
    }
    return kept;
}

// Decodes with the local 8-bit encoding and stops at the count or at the first null entry,
// whichever comes first. A null argv gives an empty list.
QStringList ArgumentsFromArgv(int argc, char** argv)
{
    QStringList arguments;
    for (int index = 0; index < argc && argv != nullptr && argv[index] != nullptr; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    return arguments;
}

} // namespace Kvl
