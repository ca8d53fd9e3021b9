/*
 * Turns a waypoint or a file input into one line of JSON. Both kinds start from the same header of
 * time and session and add their own fields, and both end in the same compact serialisation.
 * Nothing here keeps state, so the functions can run on several threads at once.
 */
#include "UsageRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Qanto::UsageRecord {
namespace {

QJsonObject Header(const Session& session, const QDateTime& time)
{
    // QJsonObject keeps its keys sorted, so the order of insertion here doesn't decide the order
    // in the file.
    return QJsonObject{
        {QStringLiteral("time"), time.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("session"), session.id},
        {QStringLiteral("product"), session.product},
        {QStringLiteral("version"), session.version},
    };
}

// An array, not an object, so that the order and repeated names are kept.
QJsonArray Attributes(const std::vector<Attribute>& attributes)
{
    QJsonArray array;
    for (const Attribute& attribute : attributes) {
        array.append(QJsonObject{
            {QStringLiteral("name"), QString::fromStdWString(attribute.name)},
            {QStringLiteral("value"), QString::fromStdWString(attribute.value)},
        });
    }
    return array;
}

QJsonArray States(const std::vector<State>& states)
{
    QJsonArray array;
    for (const State& state : states) {
        array.append(QJsonObject{
            {QStringLiteral("name"), QString::fromStdWString(state.name)},
            {QStringLiteral("attributes"), Attributes(state.attributes)},
        });
    }
    return array;
}

// Compact output has no line breaks, and a line break inside a value is written as an escape, so a
// record can't spread over two lines. The writer adds the line end.
QByteArray Line(const QJsonObject& record)
{
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

} // namespace

QByteArray Waypoint(const Session& session, const QDateTime& time, const std::wstring& name,
                    const std::vector<State>& states)
{
    QJsonObject record = Header(session, time);
    record.insert(QStringLiteral("waypoint"), QString::fromStdWString(name));
    record.insert(QStringLiteral("states"), States(states));
    return Line(record);
}

// The size is cast to qint64 because int64_t is long on some platforms, where the choice among
// QJsonValue's constructors would be ambiguous.
QByteArray FileInput(const Session& session, const QDateTime& time, const std::wstring& type, int64_t size, bool flag)
{
    QJsonObject record = Header(session, time);
    record.insert(QStringLiteral("fileInput"), QString::fromStdWString(type));
    // JSON numbers are doubles: sizes are exact up to 2^53 bytes.
    record.insert(QStringLiteral("size"), static_cast<qint64>(size));
    record.insert(QStringLiteral("flag"), flag);
    return Line(record);
}

} // namespace Qanto::UsageRecord
