#pragma once

#include <QString>
#include <QStringList>

// `Keystra.exe --import <absolute output folder> <base name> <package path>`.
struct KeystraArguments {
    QString outputFolder;
    QString baseName; // used as given: the caller has already cut it at its first dot
    QString packagePath;

    QString projectPath() const; // <outputFolder>/<baseName>.qvp
};

class KeystraCommandLine {
public:
    // `arguments` excludes the program name. False with a reason for a wrong
    // count, an unknown option or an unusable argument.
    static bool parse(const QStringList& arguments, KeystraArguments& out, QString& error);
    static QString usage();
};
