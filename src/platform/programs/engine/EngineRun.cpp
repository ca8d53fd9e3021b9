#include "EngineRun.h"

#include <cstdio>
#include <utility>

namespace Kvl::Engine {

EngineRun::EngineRun(QString program, EngineArguments arguments)
    : m_program(std::move(program)), m_arguments(std::move(arguments))
{}

void EngineRun::Progress(const QString& message) const
{
    std::fprintf(stdout, "[%s] %s\n", qPrintable(m_program), qPrintable(message));
    std::fflush(stdout);
}

int EngineRun::Fail(EEngineExit code, const QString& reason) const
{
    std::fprintf(stderr, "[%s] %s\n", qPrintable(m_program), qPrintable(reason));
    std::fflush(stderr);
    return code;
}

bool EngineRun::RequiredPath(const QString& option, QString& path, int& exitCode) const
{
    path = m_arguments.Path(option);
    if (!path.isEmpty())
        return true;
    exitCode = Fail(eEngineUsage, QString("option \"%1\" is required").arg(option));
    return false;
}

} // namespace Kvl::Engine
