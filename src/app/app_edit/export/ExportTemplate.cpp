/*
 * Loads export presets from the settings XML and renders their links as label text. Each preset
 * element is read into a record with defaults, completed with its display name, then checked
 * against the known formats and the presets already accepted; those that fail are dropped without
 * an error. The path comes from the override when one is set, otherwise from the data folder or
 * the program's folder.
 */
#include "ExportTemplate.h"

#include <Kvl/Platform/InstallLayout.h>
#include <common_util/ConfigKeys.h>
#include <common_util/Conversion.h>

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QUrl>

namespace Kvl::AppEdit {

namespace {

// A function-local static is created at first use, so it does not depend on the initialization
// order of other files.
QString& TemplateFileOverride()
{
    static QString path;
    return path;
}

// Only the word true counts, in any letter case; 1, yes or an empty element read as false.
bool ReadBool(const QDomElement& element)
{
    return element.text().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

// A count that does not parse leaves the field as it was.
void ReadCount(const QDomElement& element, qint64& field)
{
    qint64 count = 0;
    if (Kvl::Utilities::Conversion::StringToNumber(element.text(), count))
        field = count;
}

// The walk of one level stops at the first child that is not an element.
template<class Visit>
void ForEachLeadingElement(const QDomElement& parent, Visit visit)
{
    for (QDomNode node = parent.firstChild(); !node.isNull() && node.isElement(); node = node.nextSibling())
        visit(node.toElement());
}

void ReadFaceCounts(const QDomElement& counts, ExportTemplate& record)
{
    ForEachLeadingElement(counts, [&record](const QDomElement& element) {
        const QString tag = element.tagName();
        if (tag == QLatin1String("large"))
            ReadCount(element, record.largeFaceCount);
        else if (tag == QLatin1String("medium"))
            ReadCount(element, record.mediumFaceCount);
        else if (tag == QLatin1String("small"))
            ReadCount(element, record.smallFaceCount);
    });
}

// One number sets both sides, so template maps are square. Text that is not an integer leaves both
// at their defaults.
void ReadMapSize(const QDomElement& element, Kvl::Services::ExportParameters& parameters)
{
    bool ok = false;
    const int size = element.text().toInt(&ok);
    if (!ok)
        return;
    parameters.mapWidth = size;
    parameters.mapHeight = size;
}

// Unknown tags are ignored, and a repeated tag overwrites the earlier value.
void ApplyElement(const QDomElement& element, ExportTemplate& record)
{
    Kvl::Services::ExportParameters& p = record.parameters;
    const QString tag = element.tagName();
    if (tag == QLatin1String("name"))
        record.name = element.text();
    else if (tag == QLatin1String("hyperlink"))
        record.hyperlink = element.text();
    else if (tag == QLatin1String("format"))
        record.format = element.text();
    else if (tag == QLatin1String("y-up"))
        p.yUp = ReadBool(element);
    else if (tag == QLatin1String("no-maps")) {
        p.noMaps = ReadBool(element);
        // The two flags are kept opposite here; without a no-maps element both stay at their
        // defaults.
        p.keepTextures = !p.noMaps;
    } else if (tag == QLatin1String("diffuse-maps"))
        p.diffuseMaps = ReadBool(element);
    else if (tag == QLatin1String("normal-maps"))
        p.normalMaps = ReadBool(element);
    else if (tag == QLatin1String("displacement-maps"))
        p.displacementMaps = ReadBool(element);
    else if (tag == QLatin1String("map-size"))
        ReadMapSize(element, p);
    else if (tag == QLatin1String("targetfacecount"))
        ReadFaceCounts(element, record);
}

// Counts must be positive and strictly rising: 10000, 50000, 100000 passes, two equal counts fail,
// and so does a missing one, since it stays 0.
bool IsValid(const ExportTemplate& record, const QList<ExportTemplate>& accepted, const QMap<QString, QString>& formats)
{
    if (record.smallFaceCount <= 0 || record.mediumFaceCount <= record.smallFaceCount
        || record.largeFaceCount <= record.mediumFaceCount)
        return false;
    // The first of two presets with the same name wins. The compared name already includes the
    // format, so one name may appear once per format.
    for (const ExportTemplate& other : accepted) {
        if (other.name.compare(record.name, Qt::CaseInsensitive) == 0)
            return false;
    }
    for (const QString& format : formats.keys()) {
        if (format.compare(record.format, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

ExportTemplate ReadTemplate(const QDomElement& element)
{
    ExportTemplate record;
    ForEachLeadingElement(element, [&record](const QDomElement& child) { ApplyElement(child, record); });
    // Joined only after all children are read, because the format element may follow the name.
    record.name = QStringLiteral("%1 - %2").arg(record.name, record.format);
    // Templates always use the scene's system; no element sets it.
    record.parameters.coordSysType = 1;
    return record;
}

} // namespace

bool readExportTemplates(QList<ExportTemplate>& templates, const QMap<QString, QString>& formats)
{
    if (!TemplateFileOverride().isEmpty())
        return readExportTemplates(templates, formats, TemplateFileOverride());
    // The program's folder in a build tree; installed, the data folder beside
    // the shipped configuration, where a program folder holds no data.
    QString folder = QString::fromStdWString(Kvl::Platform::InstallFolder(Kvl::Platform::EInstallFolder::eData));
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    return readExportTemplates(templates, formats, QDir(folder).filePath(Kvl::Utilities::DEFAULT_APP_CFG_FILE));
}

bool readExportTemplates(QList<ExportTemplate>& templates, const QMap<QString, QString>& formats, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QDomDocument document;
    const bool parsed = document.setContent(&file, false);
    file.close();
    if (!parsed)
        return false;
    const QDomElement section = document.documentElement().firstChildElement(QStringLiteral("exporttemplates"));
    if (section.isNull())
        return false;
    // Cleared only once the section is found, so each failure above leaves the caller's list
    // alone. A section without valid presets still returns true, with an empty list.
    templates.clear();
    ForEachLeadingElement(section, [&](const QDomElement& element) {
        // Elements with another tag are skipped without ending the walk.
        if (element.tagName() != QLatin1String("exporttemplate"))
            return;
        const ExportTemplate record = ReadTemplate(element);
        if (IsValid(record, templates, formats))
            templates.append(record);
    });
    return true;
}

QString exportTemplateLinkHtml(const QString& link, const QFontMetrics& metrics, int width)
{
    QString shortened = link;
    shortened.remove(QStringLiteral("http://")).remove(QStringLiteral("https://"));
    if (metrics.horizontalAdvance(shortened) > width)
        shortened = metrics.elidedText(shortened, Qt::ElideMiddle, width);
    // The address is checked and built from the full link, not from the shortened text, so eliding
    // does not change where the anchor leads. A link written without a scheme ends up as plain
    // text.
    const QUrl url(link, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return shortened.toHtmlEscaped();
    // Both values go into a single arg call, which replaces the markers in one pass; with chained
    // calls, a percent sequence in the encoded address could be taken for a marker.
    return QStringLiteral("<a href=\"%1\" style=\"color: rgba(102, 174, 195, 100%)\">%2</a>")
        .arg(QString::fromUtf8(url.toEncoded()).toHtmlEscaped(), shortened.toHtmlEscaped());
}

namespace Testing {
void SetExportTemplateFile(const QString& path)
{
    TemplateFileOverride() = path;
}
} // namespace Testing

} // namespace Kvl::AppEdit
