#pragma once

// A stand-in for the engine the development server runs jobs with: shell
// programs under the engine's names. Photos whose content starts with "wait"
// keep the first step busy for five seconds, photos whose content starts
// with "fail" make it fail as the engine fails on photos it cannot stitch;
// the last step writes a package: StandInPackage(), or a copy of the package
// file given.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace Kvl::Services::Test {

inline const QByteArray& StandInPackage()
{
    static const QByteArray package = "stand-in package";
    return package;
}

inline bool WriteStandInEngine(const QString& folder, const QString& packageFile = QString())
{
    static const char* const names[] = {"Z10A1.exe", "Z10A2.exe", "Z10A3.exe", "Z10A4.exe", "Z10A5.exe",
                                        "Z10A6.exe", "Z10A7.exe", "Z10A8.exe", "Z10A9.exe", "Z10B1.exe"};
    for (const char* name : names) {
        QByteArray script = "#!/bin/sh\n";
        if (QByteArray(name) == "Z10A1.exe")
            script += "echo \"[Z10A1] progress 40%\"\n"
                      "if grep -q '^wait' ./*.* 2>/dev/null; then sleep 5; fi\n"
                      "if grep -q '^fail' ./*.* 2>/dev/null; then echo '[Z10A1] no photo registered'; exit 4; fi\n";
        if (QByteArray(name) == "Z10B1.exe" && packageFile.isEmpty())
            script += "printf '" + StandInPackage() + "' > object.qvm\n";
        else if (QByteArray(name) == "Z10B1.exe")
            script += "cp '" + QFile::encodeName(packageFile) + "' object.qvm\n";
        script += "exit 0\n";
        QFile file(QDir(folder).filePath(QLatin1String(name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size()
            || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
    }
    return true;
}

} // namespace Kvl::Services::Test
