// Keystra.exe --import <absolute output folder> <base name> <package path>
// Writes <output folder>/<base name>.qvp from a mesh package.

#include "EKeystraExit.h"
#include "KeystraCommandLine.h"
#include "ScanProjectExport.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <new>

int main(int argc, char* argv[])
{
    try {
        QCoreApplication application(argc, argv);
        QStringList arguments = QCoreApplication::arguments();
        arguments.removeFirst();

        KeystraArguments parsed;
        QString message;
        if (!KeystraCommandLine::parse(arguments, parsed, message)) {
            std::fprintf(stderr, "[Keystra] %s\n%s\n", qPrintable(message), qPrintable(KeystraCommandLine::usage()));
            return eKeystraUsage;
        }
        const EKeystraExit result = ScanProjectExport::run(parsed, message);
        std::fprintf(result == eKeystraSuccess ? stdout : stderr, "[Keystra] %s\n", qPrintable(message));
        return result;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "[Keystra] out of memory\n");
        return eKeystraOutOfMemory;
    }
}
