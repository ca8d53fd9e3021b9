#pragma once

#include "Qanto/State.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// One usage record as a compact JSON object (one line, without the line end):
//   {"time": UTC ISO-8601 with ms, "session", "product", "version", and either
//    "waypoint" + "states": [{"name", "attributes": [{"name", "value"}]}]
//    or "fileInput" (the type) + "size" + "flag"}
namespace Qanto::UsageRecord {

struct Session {
    QString id;
    QString product;
    QString version;
};

QByteArray Waypoint(const Session& session, const QDateTime& time, const std::wstring& name,
                    const std::vector<State>& states);

QByteArray FileInput(const Session& session, const QDateTime& time, const std::wstring& type, int64_t size, bool flag);

} // namespace Qanto::UsageRecord
