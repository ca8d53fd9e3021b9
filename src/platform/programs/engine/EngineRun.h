#pragma once

#include "EEngineExit.h"
#include "EngineArguments.h"

#include <QString>

#include <memory>

namespace Kvl::Engine {

// What a role works with: its program name, its parsed arguments and its
// "[<program>] ..." lines (progress on stdout, failures on stderr).
class EngineRun {
public:
    EngineRun(QString program, EngineArguments arguments);

    const QString& Program() const { return m_program; }
    const EngineArguments& Arguments() const { return m_arguments; }
    void Progress(const QString& message) const;
    // "[<program>] progress <n>%" for `done` of `total`, which the batch
    // modes pass on to the console: printed when the percent has risen and a
    // second has passed since the last such line; 100 always. Any thread.
    void Fraction(double done, double total) const;
    // Prints the reason and returns `code`, so that a role can `return Fail(...)`.
    int Fail(EEngineExit code, const QString& reason) const;
    // The path option's value, or a usage failure when it is absent.
    bool RequiredPath(const QString& option, QString& path, int& exitCode) const;

private:
    struct FractionState;

    QString m_program;
    EngineArguments m_arguments;
    // Shared by the copies of a run, which print one sequence of percents.
    std::shared_ptr<FractionState> m_fraction;
};

} // namespace Kvl::Engine
