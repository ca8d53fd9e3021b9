#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <BatchCommandLine.h>
#include <Validater.h>

namespace KvlTest {

// A program folder with stand-in engine programs: shell scripts that say what
// they were given (arguments one per line, working folder and its mode) in a
// record folder, then run a body of their own.
class FakeEngine {
public:
    // The program folder is "bin" in a new temporary folder, or the given
    // name there (to try names with blanks and other characters).
    explicit FakeEngine(const QString& programFolderName = QStringLiteral("bin")) : m_bin(programFolderName)
    {
        EXPECT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath(m_bin + QStringLiteral("/Reconstruction"));
        QDir(m_root.path()).mkpath(QStringLiteral("records"));
        QDir(m_root.path()).mkpath(QStringLiteral("tmp"));
        m_environment.programFolder = Path(m_bin);
        m_environment.temporaryFolder = Path("tmp");
        m_environment.programFile = Path(m_bin + QStringLiteral("/kelvra"));
    }

    QString Path(const QString& relative) const { return QDir(m_root.path()).filePath(relative); }
    const Kvl::BatchEnvironment& Environment() const { return m_environment; }
    Kvl::BatchEnvironment& Environment() { return m_environment; }

    // Writes the engine program named fileName (in "Reconstruction" unless it
    // is Z10B1.exe) with the given shell body after the recording lines.
    QString Install(const QString& fileName, const QString& body = QStringLiteral("exit 0"))
    {
        const QString folder =
            fileName == QLatin1String("Z10B1.exe") ? Path(m_bin) : Path(m_bin + QStringLiteral("/Reconstruction"));
        const QString path = QDir(folder).filePath(fileName);
        const QString records = Path("records") + QLatin1Char('/') + fileName;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QString script = QStringLiteral("#!/bin/sh\n"
                                              "echo \"[%1] running\"\n"
                                              "pwd > '%2.cwd'\n"
                                              "stat -c %a . > '%2.mode'\n"
                                              ": > '%2.args'\n"
                                              "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '%2.args'; done\n")
                                   .arg(fileName, records)
                               + body + QLatin1Char('\n');
        file.write(script.toUtf8());
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }

    // A shell program at path that runs body; the path's folder is made.
    static void InstallScript(const QString& path, const QString& body)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((QStringLiteral("#!/bin/sh\n") + body + QLatin1Char('\n')).toUtf8());
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // All nine chain programs; the last writes its "--output" argument.
    void InstallChain()
    {
        for (const char* name :
             {"Z10B2.exe", "Z10A3.exe", "Z10A4.exe", "Z10B3.exe", "Z10B4.exe", "Z10B5.exe", "Z10A8.exe", "Z10A9.exe"})
            Install(QString::fromLatin1(name));
        Install(QStringLiteral("Z10B1.exe"), QStringLiteral("printf new > \"$5\""));
    }

    bool Ran(const QString& fileName) const { return QFileInfo::exists(Record(fileName, "args")); }

    QString Record(const QString& fileName, const char* kind) const
    {
        return Path("records") + QLatin1Char('/') + fileName + QLatin1Char('.') + QLatin1String(kind);
    }

    QString ReadRecord(const QString& fileName, const char* kind) const
    {
        QFile file(Record(fileName, kind));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }

private:
    QTemporaryDir m_root;
    QString m_bin;
    Kvl::BatchEnvironment m_environment;
};

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A batch log as written: decoded, with the end marker checked and dropped.
// Empty when there is no log; "<not an encoded log>" when it does not decode.
inline QString ReadBatchLog(const QString& path)
{
    QByteArray bytes = ReadFile(path);
    if (bytes.isEmpty())
        return {};
    Validater::dec(bytes.data(), static_cast<unsigned long long>(bytes.size()));
    const QByteArray marker(Validater::chaos_string());
    if (!bytes.endsWith(marker))
        return QStringLiteral("<not an encoded log>");
    bytes.chop(marker.size());
    return QString::fromUtf8(bytes);
}

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace KvlTest
