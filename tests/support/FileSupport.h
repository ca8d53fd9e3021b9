#pragma once

// Whole-file reads and writes for tests that set up and inspect files.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace Kvl::TestSupport {

inline bool WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Empty when the file cannot be read.
inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace Kvl::TestSupport
