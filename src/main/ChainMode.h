#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

namespace Kvl {

struct BatchEnvironment;

// The argument lists of the chain's nine steps, in chain order. The project
// folder goes in as whole arguments, whatever characters its name holds.
QList<QStringList> EngineChainArguments(const QString& projectFolder);

// A new, private working folder for one chain run: a unique name under the
// temporary folder, readable by its owner only, removed with its contents
// when the returned object goes. Null when it cannot be made.
std::unique_ptr<QTemporaryDir> CreateChainWorkingFolder(const QString& temporaryFolder);

// "--quillon" project-folder [output-file [segment-name]]: runs the engine's
// steps on the project folder, moves the result to the output file and writes
// "QuillonRecon_log.txt" into the project folder, whatever the outcome.
// Returns an EBatchExitCode.
int RunReconstructionChain(const QStringList& arguments, const BatchEnvironment& environment);

} // namespace Kvl
