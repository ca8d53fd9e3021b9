#include "BatchScript.h"

#include "BatchCommandLine.h"
#include "BatchProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCodec>

namespace Kvl {

namespace {

const char* const kScriptNames[] = {"Quarnel.exe", "Ovrak.exe",  "Fendrix.exe", "Duvvo.exe",    "Nembra.exe",
                                    "Glomvo.exe",  "Fyndle.exe", "Simbrol.exe", "Tessovar.exe", "Texoria.exe"};
constexpr int kScriptNameCount = int(sizeof(kScriptNames) / sizeof(kScriptNames[0]));
const QString kLogPrefix = QStringLiteral("BatchProcess");
const QString kGeneratedScriptName = QStringLiteral("CustomBatchScript.bat");
// A command script is text a person writes; anything bigger is no script.
constexpr qint64 kScriptSizeLimit = 16 * 1024 * 1024;

// The first word of a line and the text after it, without the white space
// around either.
void SplitFirstWord(const QString& line, QString& word, QString& rest)
{
    int start = 0;
    while (start < line.size() && line.at(start).isSpace())
        ++start;
    int end = start;
    while (end < line.size() && !line.at(end).isSpace())
        ++end;
    word = line.mid(start, end - start);
    rest = line.mid(end).trimmed();
}

// Lines without their line ends; a last line end opens no further line.
QStringList Lines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

} // namespace

int IdentifyScriptProgram(const QString& word)
{
    // A script written for Windows may name the folder with backslashes.
    QString path = word;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString name = QFileInfo(path).fileName().toUpper();
    if (name.isEmpty())
        return -1;
    for (int index = 0; index < kScriptNameCount; ++index)
        if (name == QString::fromLatin1(kScriptNames[index]).toUpper())
            return index;
    return -1;
}

QString ScriptProgramTarget(int index, const QString& programFolder)
{
    if (index < 0 || index >= kScriptNameCount)
        return {};
    // The engine table starts with the ten programs that have script names, in their order.
    return EnginePrograms(programFolder).at(index).absoluteFilePath();
}

QString QuoteScriptPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    // The interpreter reads a backslash as a separator: where it is an
    // ordinary character of a name, the path would name another file.
    const bool backslashInName = QDir::separator() != QLatin1Char('\\');
    for (const QChar c : path)
        if (c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
            || (backslashInName && c == QLatin1Char('\\')))
            return {};
    // Inside quotes only "%" still means something: it is doubled to stand for itself.
    QString quoted = QDir::toNativeSeparators(path);
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString TranslateScriptLine(int index, const QString& rest, const BatchEnvironment& environment, QString& log)
{
    if (index < 0 || index >= kScriptNameCount)
        return {};
    const QString program = QuoteScriptPath(environment.programFile);
    const QString target = QuoteScriptPath(ScriptProgramTarget(index, environment.programFolder));
    if (program.isEmpty() || target.isEmpty())
        return {};
    const QString name = QString::fromLatin1(kScriptNames[index]);
    QString block;
    block += QStringLiteral("@echo Executing ") + name + QLatin1Char(' ') + rest + QLatin1Char('\n');
    block += QStringLiteral("@echo off\n");
    block += program + QStringLiteral(" --cmdline ") + target + QLatin1Char(' ') + rest + QLatin1Char('\n');
    // Later calls work on what this one makes: a failed call ends the script with its code.
    block += QStringLiteral("if errorlevel 1 exit /b %ERRORLEVEL%\n");
    block += QStringLiteral("@echo on\n");
    log += block;
    return block;
}

QString TranslateBatchScript(const QString& script, const BatchEnvironment& environment, QString& log)
{
    QString translated;
    QStringList blankLines;
    for (const QString& line : Lines(script)) {
        if (line.trimmed().isEmpty()) {
            blankLines.append(line);
            continue;
        }
        QString word;
        QString rest;
        SplitFirstWord(line, word, rest);
        const int index = IdentifyScriptProgram(word);
        if (index < 0) {
            for (const QString& blank : blankLines)
                translated += blank + QLatin1Char('\n');
            translated += line + QLatin1Char('\n');
        } else {
            translated += TranslateScriptLine(index, rest, environment, log) + QLatin1Char('\n');
        }
        blankLines.clear();
    }
    for (const QString& blank : blankLines)
        translated += blank + QLatin1Char('\n');
    return translated;
}

bool ReadBatchScript(const QString& path, QString& text, QString& problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("The script %1 cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    if (file.size() > kScriptSizeLimit) {
        problem = QStringLiteral("The script %1 is too big for a command script.").arg(path);
        return false;
    }
    const QByteArray bytes = file.read(kScriptSizeLimit + 1);
    if (bytes.size() > kScriptSizeLimit) {
        problem = QStringLiteral("The script %1 is too big for a command script.").arg(path);
        return false;
    }
    QTextCodec::ConverterState state; // a byte-order mark is dropped
    text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0)
        text = QString::fromLatin1(bytes);
    return true;
}

int RunBatchScript(const QString& scriptPath, const BatchEnvironment& environment)
{
    QString log;
    const QString logFolder = QFileInfo(scriptPath).absolutePath();
    const auto finish = [&](int exitCode, const QString& problem = QString()) {
        if (!problem.isEmpty())
            log += problem + QLatin1Char('\n');
        if (!WriteBatchLog(logFolder, kLogPrefix, log))
            qWarning("The batch log cannot be written into %s", qUtf8Printable(logFolder));
        return exitCode;
    };

    QString report;
    if (!CheckEngineChainPrograms(environment.programFolder, report)
        || (environment.reconstructionAvailable && !environment.reconstructionAvailable()))
        return finish(eBatchProgramsMissing, report + QStringLiteral("Some binaries are missing. Terminating..."));

    QString script;
    QString problem;
    if (!ReadBatchScript(scriptPath, script, problem))
        return finish(eBatchScriptUnreadable, problem);
    if (QuoteScriptPath(environment.programFile).isEmpty() || QuoteScriptPath(environment.programFolder).isEmpty())
        return finish(
            eBatchScriptNotWritten,
            QStringLiteral("The program's path %1 cannot be written into a script.").arg(environment.programFile));

    const QTemporaryDir folder(QDir(environment.temporaryFolder).filePath(QStringLiteral("kelvra-batch-XXXXXX")));
    if (!folder.isValid())
        return finish(eBatchScriptNotWritten,
                      QStringLiteral("No temporary folder can be made in %1.").arg(environment.temporaryFolder));
    const QString generatedPath = folder.filePath(kGeneratedScriptName);
    QFile generated(generatedPath);
    const QByteArray translated = TranslateBatchScript(script, environment, log).toUtf8();
    if (!generated.open(QIODevice::WriteOnly) || generated.write(translated) != translated.size() || !generated.flush())
        return finish(eBatchScriptNotWritten, QStringLiteral("The translated script %1 cannot be written: %2")
                                                  .arg(generatedPath, generated.errorString()));
    generated.close();

    QProcess interpreter;
    interpreter.setProcessChannelMode(QProcess::ForwardedChannels);
    interpreter.start(environment.interpreter, {QStringLiteral("/C"), QFileInfo(generatedPath).absoluteFilePath()},
                      QIODevice::ReadOnly);
    // The engine calls in the script each have their own time limit.
    const ProcessOutcome outcome = WaitForProcess(interpreter, -1, nullptr);
    if (outcome.startFailed)
        return finish(eBatchInterpreterNotRun, QStringLiteral("Failed to run cmd.exe"));
    if (!outcome.finished)
        return finish(eBatchScriptFailed, QStringLiteral("The script interpreter ") + outcome.problem + '.');
    if (outcome.exitCode != 0)
        return finish(eBatchScriptFailed, QStringLiteral("The script ended with exit code %1.").arg(outcome.exitCode));
    return finish(eBatchDone);
}

} // namespace Kvl
