// Kelvra's entry point. The services, main window and batch driver start here
// as they are built; until then the program reports its version and the
// configuration it found.
#include "StartupReport.h"

#include <common_res/String.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(Kvl::Resource::String::COMPANY_NAME);
    QCoreApplication::setApplicationName(Kvl::Resource::String::PROJECT_NAME);
    QCoreApplication::setApplicationVersion(Kvl::StartupReport::VersionText());

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);

    QTextStream out(stdout);
    const Kvl::StartupReport report(QCoreApplication::applicationDirPath());
    return report.Write(out) ? 0 : 1;
}
