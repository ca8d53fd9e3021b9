#pragma once

#include "EEngineExit.h"
#include "EngineArguments.h"

#include <QString>

namespace Kvl::Engine {

// What a role works with: its program name, its parsed arguments and its
// "[<program>] ..." lines (progress on stdout, failures on stderr).
class EngineRun {
public:
    EngineRun(QString program, EngineArguments arguments);

    const QString& Program() const { return m_program; }
    const EngineArguments& Arguments() const { return m_arguments; }
    void Progress(const QString& message) const;
    // Prints the reason and returns `code`, so that a role can `return Fail(...)`.
    int Fail(EEngineExit code, const QString& reason) const;
    // The path option's value, or a usage failure when it is absent.
    bool RequiredPath(const QString& option, QString& path, int& exitCode) const;

private:
    QString m_program;
    EngineArguments m_arguments;
};

} // namespace Kvl::Engine
