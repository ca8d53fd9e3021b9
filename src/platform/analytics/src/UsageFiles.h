#pragma once

#include <QDate>
#include <QString>

// Names of the record files: "usage-YYYYMMDD.jsonl" for the first file of a
// day, "usage-YYYYMMDD-N.jsonl" (N from 1) for its continuations.
namespace Qanto::UsageFiles {

QString FileName(const QDate& day, int index);

// Index of the day's last file in the folder; 0 when the day has none yet.
int LastIndexOfDay(const QString& folder, const QDate& day);

// Deletes the record files of days before today minus retentionDays. Other
// files in the folder are never touched. Returns how many were deleted.
int DeleteExpired(const QString& folder, const QDate& today, int retentionDays);

} // namespace Qanto::UsageFiles
