#pragma once

#include "EngineArguments.h"
#include "EngineRun.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace Kvl::Engine {

using RoleFunction = int (*)(const EngineRun&);

// One engine program: its name (without ".exe"), every option its callers'
// argument templates pass, and its step; null for a step not in this build.
struct EngineRole {
    const char* name;
    std::vector<OptionSpec> options;
    int maxPositional;
    RoleFunction run;
};

const std::vector<EngineRole>& EngineRoles();
// The role a program path names: its base name without ".exe", any case.
QString RoleNameOf(const QString& programPath);
// Null for a name that is no engine program (compared case-insensitively).
const EngineRole* FindRole(const QString& name);
// Runs the role `programPath` names with `arguments` (program name excluded)
// and returns the exit code.
int RunEngine(const QString& programPath, const QStringList& arguments);

} // namespace Kvl::Engine
