// The reconstruction engine: one program installed under every engine name
// (Z10A1.exe ... Z10B7.exe, qvmconverter.exe); its file name picks the step.

#include "EngineRoles.h"
#include "PendingOutput.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

int main(int argc, char* argv[])
{
    Kvl::Engine::InstallStopHandler();
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    // argv[0], not the resolved executable: the links carry the role's name.
    return Kvl::Engine::RunEngine(QFile::decodeName(argv[0]), arguments);
}
