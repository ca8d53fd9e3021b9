#pragma once

#include <kvl_app_edit_export.h>

#include <app_service/service/documents/ExportParameters.h>

#include <QFontMetrics>
#include <QList>
#include <QMap>
#include <QString>

namespace Kvl::AppEdit {

// A named export preset read from the application settings file: a format,
// texture settings, an axis convention and a target face count per quality.
struct KVL_APP_EDIT_EXPORT ExportTemplate {
    QString name; // "<name> - <format>"
    QString hyperlink;
    qint64 largeFaceCount = 0;
    qint64 mediumFaceCount = 0;
    qint64 smallFaceCount = 0;
    QString format;
    Kvl::Services::ExportParameters parameters;
};

// The "exporttemplates" section of the shipped "kelvra_app.cfg": next to the
// program in a build tree, in the data folder of an installed one.
// formats: the export formats by name (only the names are used). False,
// with the list untouched, when the file cannot be read, is not XML or has no
// such section; otherwise the list holds the valid templates in file order.
KVL_APP_EDIT_EXPORT bool readExportTemplates(QList<ExportTemplate>& templates, const QMap<QString, QString>& formats);
// The same from the given file.
KVL_APP_EDIT_EXPORT bool readExportTemplates(QList<ExportTemplate>& templates, const QMap<QString, QString>& formats,
                                             const QString& path);

// The template's link as label rich text: an anchor whose text is the link
// without its scheme, elided in the middle to the width when it is wider.
// Only http and https links become anchors; anything else is shown as plain,
// escaped text, so that a settings value can neither inject markup nor open
// another kind of address.
KVL_APP_EDIT_EXPORT QString exportTemplateLinkHtml(const QString& link, const QFontMetrics& metrics, int width);

namespace Testing {
// Test hook: the templates come from this file in place of the settings file
// next to the program; an empty path restores that file.
KVL_APP_EDIT_EXPORT void SetExportTemplateFile(const QString& path);
} // namespace Testing

} // namespace Kvl::AppEdit
