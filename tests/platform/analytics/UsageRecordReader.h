#pragma once

// Reads usage record files back the way a consumer would: every record file
// of a folder, days in order and each day's continuations after it.

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace UsageRecordReader {

struct FileName {
    QString name;
    QString day;
    int index = 0;
};

inline std::vector<FileName> ParsedFileNames(const QString& folder)
{
    static const QRegularExpression pattern(QStringLiteral("^usage-(\\d{8})(?:-(\\d+))?\\.jsonl$"));
    std::vector<FileName> names;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (match.hasMatch())
            names.push_back({name, match.captured(1), match.captured(2).toInt()});
    }
    std::sort(names.begin(), names.end(),
              [](const FileName& a, const FileName& b) { return a.day != b.day ? a.day < b.day : a.index < b.index; });
    return names;
}

// Full paths, in writing order.
inline QStringList RecordFiles(const QString& folder)
{
    QStringList paths;
    for (const FileName& name : ParsedFileNames(folder))
        paths << QDir(folder).filePath(name.name);
    return paths;
}

inline QList<QByteArray> Lines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// An unparsable line comes back as an empty object, which no check accepts.
inline std::vector<QJsonObject> Records(const QString& folder)
{
    std::vector<QJsonObject> records;
    for (const QString& path : RecordFiles(folder)) {
        for (const QByteArray& line : Lines(path))
            records.push_back(QJsonDocument::fromJson(line).object());
    }
    return records;
}

inline QByteArray AllText(const QString& folder)
{
    QByteArray text;
    for (const QString& path : RecordFiles(folder)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            text += file.readAll();
    }
    return text;
}

} // namespace UsageRecordReader
