#pragma once

#include <Ostrel/Veridane/Common/UnitType.h>

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

namespace Kvl::App3dp {

// How a printer takes its work: a gzip-compressed tar archive of a print job,
// or a plain STL file.
enum class EPrinterOutput { eArchive, eStl };

struct Printer {
    QString make;
    QString name;
    double sizeX = 0.0; // build volume, millimetres
    double sizeY = 0.0;
    double sizeZ = 0.0;
    Ostrel::Veridane::Common::UnitType unit = Ostrel::Veridane::Common::UT_Millimeter;
    EPrinterOutput output = EPrinterOutput::eStl;
    QStringList materials;
};

// The printers the program knows, read from the data file shipped in the
// program's resources (":/app_3dp/printers.json"). The file is checked as any
// outside input: a size limit, every field typed and bounded, finite positive
// build volumes; a printer that fails a check is left out with the reason
// noted, a file that cannot be parsed gives an empty catalogue.
class PrinterCatalogue {
public:
    static constexpr qint64 kMaxFileBytes = 1 << 20;
    static constexpr int kMaxPrinters = 500;
    static constexpr int kMaxMaterials = 100;
    static constexpr int kMaxNameLength = 100;
    static constexpr double kMaxBuildSizeMm = 10000.0;

    // The shipped catalogue, read once.
    static const PrinterCatalogue& Shipped();
    // False, with the reason, when nothing usable is in the data; printers
    // left out are listed in problems().
    bool parse(const QByteArray& json, QString* why = nullptr);

    const QList<Printer>& printers() const { return m_printers; }
    const QStringList& problems() const { return m_problems; }
    // Makes in the file's order, each once.
    QStringList makes() const;
    QStringList printersOf(const QString& make) const;
    // Null when there is no such printer.
    const Printer* find(const QString& make, const QString& name) const;

    // Millimetres per unit of a printer: 1, 10 or 25.4; 0 for a unit printers do not use.
    static double MillimetresPerUnit(Ostrel::Veridane::Common::UnitType unit);

private:
    bool readPrinter(const QJsonValue& value, int index, Printer& out);

    QList<Printer> m_printers;
    QStringList m_problems;
};

} // namespace Kvl::App3dp
