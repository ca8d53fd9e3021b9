#pragma once

#include "EKeystraExit.h"
#include "KeystraCommandLine.h"

#include <QString>

// Writes the scan project of a mesh package: one scan sampled from the model,
// and the package itself, so converting the project back loses nothing.
class ScanProjectExport {
public:
    static EKeystraExit run(const KeystraArguments& arguments, QString& message);
};
