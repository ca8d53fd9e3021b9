/*
 * Turns JSON text into a checked list of printers and answers lookups by scanning that list.
 * Faults of the file as a whole (size, syntax, version, printer count) end the parse, while a
 * fault in one entry costs only that entry and is noted by its index. Entries are read in order
 * and compared with those already accepted, so of two alike the first usable one stays.
 */
#include "PrinterCatalogue.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>

namespace Kvl::App3dp {

using Ostrel::Veridane::Common::UnitType;

namespace {

const char* const kShippedFile = ":/app_3dp/printers.json";

// The length is checked after trimming, so a name of blanks alone is refused. The output may have
// been overwritten even when this returns false.
bool ReadName(const QJsonObject& object, const char* key, QString& out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return false;
    out = value.toString().trimmed();
    return !out.isEmpty() && out.size() <= PrinterCatalogue::kMaxNameLength;
}

// A missing unit, or one that is not a string, counts as "mm"; the match is case-sensitive, so
// "MM" is refused.
bool ReadUnit(const QJsonObject& object, UnitType& out)
{
    const QString unit = object.value(QLatin1String("unit")).toString(QStringLiteral("mm"));
    if (unit == QLatin1String("mm"))
        out = Ostrel::Veridane::Common::UT_Millimeter;
    else if (unit == QLatin1String("cm"))
        out = Ostrel::Veridane::Common::UT_Centimeter;
    else if (unit == QLatin1String("in"))
        out = Ostrel::Veridane::Common::UT_Inch;
    else
        return false;
    return true;
}

} // namespace

// A static local is built once even when several threads ask first. It lives until the program
// ends, which PrintTool needs because it keeps a reference. A file that cannot be read or parsed
// shows up only as an empty list.
const PrinterCatalogue& PrinterCatalogue::Shipped()
{
    static const PrinterCatalogue catalogue = [] {
        PrinterCatalogue read;
        QFile file(QString::fromLatin1(kShippedFile));
        if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxFileBytes)
            (void)read.parse(file.read(kMaxFileBytes));
        return read;
    }();
    return catalogue;
}

// Both lists are emptied first, so a failed parse does not leave the old printers behind, and
// pointers got from find() must not be used after a new parse.
bool PrinterCatalogue::parse(const QByteArray& json, QString* why)
{
    m_printers.clear();
    m_problems.clear();
    auto fail = [why](const QString& reason) {
        if (why != nullptr)
            *why = reason;
        return false;
    };
    if (json.size() > kMaxFileBytes)
        return fail(QStringLiteral("the printer file is larger than %1 bytes").arg(kMaxFileBytes));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return fail(QStringLiteral("the printer file is not JSON: %1").arg(error.errorString()));
    const QJsonObject root = document.object();
    // Also catches a document whose top level is an array: its object is empty, so the version
    // reads as 0. A version given as a string reads as 0 too.
    if (root.value(QLatin1String("version")).toInt(0) != 1)
        return fail(QStringLiteral("the printer file has no version 1"));
    const QJsonValue list = root.value(QLatin1String("printers"));
    if (!list.isArray())
        return fail(QStringLiteral("the printer file lists no printers"));
    const QJsonArray printers = list.toArray();
    if (printers.size() > kMaxPrinters)
        return fail(QStringLiteral("the printer file lists more than %1 printers").arg(kMaxPrinters));
    for (int i = 0; i < printers.size(); ++i) {
        Printer printer;
        if (readPrinter(printers.at(i), i, printer))
            m_printers.append(printer);
    }
    // The problems noted so far are kept, so the caller can still see why each entry was left out.
    if (m_printers.isEmpty())
        return fail(QStringLiteral("the printer file holds no usable printer"));
    return true;
}

// The output may be half filled on failure, and materials are appended to it, so each call needs a
// fresh Printer that is dropped when this returns false.
bool PrinterCatalogue::readPrinter(const QJsonValue& value, int index, Printer& out)
{
    auto leaveOut = [this, index](const char* reason) {
        m_problems.append(QStringLiteral("printer %1: %2").arg(index).arg(QLatin1String(reason)));
        return false;
    };
    if (!value.isObject())
        return leaveOut("not an object");
    const QJsonObject object = value.toObject();
    if (!ReadName(object, "make", out.make) || !ReadName(object, "name", out.name))
        return leaveOut("no make or name of 1 to 100 characters");
    // Only accepted printers are searched: an entry refused for its volume does not block a later,
    // correct one of the same name.
    if (find(out.make, out.name) != nullptr)
        return leaveOut("listed twice");
    const QJsonArray volume = object.value(QLatin1String("buildVolume")).toArray();
    if (volume.size() != 3)
        return leaveOut("the build volume is not three numbers");
    double sizes[3] = {};
    for (int axis = 0; axis < 3; ++axis) {
        const QJsonValue size = volume.at(axis);
        // Anything but a number, such as the string "200", becomes -1 and fails the range check
        // below. A size of exactly 10000 passes.
        sizes[axis] = size.isDouble() ? size.toDouble() : -1.0;
        if (!std::isfinite(sizes[axis]) || sizes[axis] <= 0.0 || sizes[axis] > kMaxBuildSizeMm)
            return leaveOut("a build volume size is not a finite number in (0, 10000] mm");
    }
    out.sizeX = sizes[0];
    out.sizeY = sizes[1];
    out.sizeZ = sizes[2];
    // The unit does not scale the sizes: 250 stays 250 mm for a printer in inches.
    if (!ReadUnit(object, out.unit))
        return leaveOut("the unit is none of mm, cm, in");
    const QString output = object.value(QLatin1String("output")).toString(QStringLiteral("stl"));
    if (output == QLatin1String("archive"))
        out.output = EPrinterOutput::eArchive;
    else if (output == QLatin1String("stl"))
        out.output = EPrinterOutput::eStl;
    else
        return leaveOut("the output is neither archive nor stl");
    // A missing list leaves the printer without materials, which is allowed, but one bad name
    // drops the whole printer.
    const QJsonArray materials = object.value(QLatin1String("materials")).toArray();
    if (materials.size() > kMaxMaterials)
        return leaveOut("more than 100 materials");
    for (const QJsonValue& material : materials) {
        const QString name = material.toString().trimmed();
        if (name.isEmpty() || name.size() > kMaxNameLength)
            return leaveOut("a material is not a name of 1 to 100 characters");
        out.materials.append(name);
    }
    return true;
}

QStringList PrinterCatalogue::makes() const
{
    QStringList makes;
    for (const Printer& printer : m_printers) {
        if (!makes.contains(printer.make))
            makes.append(printer.make);
    }
    return makes;
}

// An unknown make gives an empty list, the same as an empty catalogue.
QStringList PrinterCatalogue::printersOf(const QString& make) const
{
    QStringList names;
    for (const Printer& printer : m_printers) {
        if (printer.make == make)
            names.append(printer.name);
    }
    return names;
}

// The pointer leads into the catalogue's own list, so it is good only while the catalogue lives
// and is not parsed again.
const Printer* PrinterCatalogue::find(const QString& make, const QString& name) const
{
    for (const Printer& printer : m_printers) {
        if (printer.make == make && printer.name == name)
            return &printer;
    }
    return nullptr;
}

// Divide millimetres by this to get the printer's unit: 50.8 mm / 25.4 = 2 inches. Rule out the 0
// of other units before dividing.
double PrinterCatalogue::MillimetresPerUnit(UnitType unit)
{
    switch (unit) {
    case Ostrel::Veridane::Common::UT_Millimeter: return 1.0;
    case Ostrel::Veridane::Common::UT_Centimeter: return 10.0;
    case Ostrel::Veridane::Common::UT_Inch: return 25.4;
    default: return 0.0;
    }
}

} // namespace Kvl::App3dp
