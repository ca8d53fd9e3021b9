#pragma once

#include <QString>

namespace Kvl {

struct BatchEnvironment;

// The index (0-9) of the engine program that a script calls by its script
// name ("Quarnel.exe" ... "Texoria.exe"), whatever the letter case and the
// folder in front; -1 for any other word.
int IdentifyScriptProgram(const QString& word);

// The absolute path of the engine program behind a script index; empty
// outside 0-9.
QString ScriptProgramTarget(int index, const QString& programFolder);

// A path as one word of a script line: in double quotes, so that blanks do
// not split it, with "%" doubled so that it is not expanded. Empty when the
// path cannot be written safely (it holds a double quote or a line break).
QString QuoteScriptPath(const QString& path);

// The block that replaces a script line calling engine program `index`;
// `rest` is the text after the script name. The block announces the call and
// runs the engine program through this program's "--cmdline", and stops the
// script when it fails. Appended to the log as well. Empty (and nothing
// logged) for an index outside 0-9 or when a path cannot be quoted.
QString TranslateScriptLine(int index, const QString& rest, const BatchEnvironment& environment, QString& log);

// The whole user's script with every engine call replaced by its block, each
// block followed by an empty line; every other line is kept as it is, except
// that blank lines directly before an engine call are dropped.
QString TranslateBatchScript(const QString& script, const BatchEnvironment& environment, QString& log);

// The script text, decoded as UTF-8 or, when it is not valid UTF-8, as
// Latin-1. False when the file cannot be read or is too big for a script.
bool ReadBatchScript(const QString& path, QString& text, QString& problem);

// "--batch" script: translates the script, runs the translation with the
// script interpreter and writes "BatchProcess_log.txt" beside the script.
// Returns an EBatchExitCode.
int RunBatchScript(const QString& scriptPath, const BatchEnvironment& environment);

} // namespace Kvl
