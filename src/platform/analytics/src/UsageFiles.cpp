/*
 * Builds and parses the names of the record files, and finds or deletes files by the day in their
 * name. The file system's own timestamps play no part, so copying or touching a file doesn't
 * change its age. A loose wildcard lists candidates and ParseName then decides which really are
 * record files.
 */
#include "UsageFiles.h"

#include "QantoLog.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace Qanto::UsageFiles {
namespace {

constexpr const char* kDayFormat = "yyyyMMdd";

struct ParsedName {
    QDate day;
    int index = 0;
};

// "usage-YYYYMMDD-2.jsonl" gives the day and index 2; without a suffix the index is 0. Eight
// digits with month 13 match the pattern but form no valid date, and an index too large for int
// fails toInt; both are rejected.
bool ParseName(const QString& name, ParsedName& out)
{
    static const QRegularExpression pattern(QStringLiteral("^usage-(\\d{8})(?:-(\\d+))?\\.jsonl$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return false;
    out.day = QDate::fromString(match.captured(1), QLatin1String(kDayFormat));
    if (!out.day.isValid())
        return false;
    bool indexOk = true;
    out.index = match.capturedLength(2) > 0 ? match.captured(2).toInt(&indexOk) : 0;
    return indexOk;
}

QStringList RecordFileNames(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("usage-*.jsonl")}, QDir::Files);
}

} // namespace

QString FileName(const QDate& day, int index)
{
    const QString stem = QStringLiteral("usage-") + day.toString(QLatin1String(kDayFormat));
    if (index <= 0)
        return stem + QStringLiteral(".jsonl");
    return stem + QStringLiteral("-%1.jsonl").arg(index);
}

// Takes the highest index, not the number of files: indexes 0, 1 and 3 give 3.
int LastIndexOfDay(const QString& folder, const QDate& day)
{
    int last = 0;
    for (const QString& name : RecordFileNames(folder)) {
        ParsedName parsed;
        if (ParseName(name, parsed) && parsed.day == day)
            last = std::max(last, parsed.index);
    }
    return last;
}

int DeleteExpired(const QString& folder, const QDate& today, int retentionDays)
{
    // The boundary day is kept: with 90 days of retention, on day 100 the files of day 10 stay and
    // those of day 9 go.
    const QDate oldestKept = today.addDays(-retentionDays);
    QDir dir(folder);
    int deleted = 0;
    for (const QString& name : RecordFileNames(folder)) {
        ParsedName parsed;
        if (!ParseName(name, parsed) || parsed.day >= oldestKept)
            continue;
        if (dir.remove(name)) {
            ++deleted;
        } else {
            QantoLog(Mavix::Core::eLogWarning,
                     QStringLiteral("cannot delete the expired usage file %1").arg(dir.filePath(name)));
        }
    }
    return deleted;
}

} // namespace Qanto::UsageFiles
