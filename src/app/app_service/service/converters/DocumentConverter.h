#pragma once

#include "kvl_app_service_export.h"

#include <app_service/service/documents/DocumentStatus.h>

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

namespace Kvl::Services {

class IConverter;

// The table of convertible formats, the package tests, the open-dialog filters
// built from the table, and the conversion into a mesh package. The table is
// filled once at start-up and only read afterwards, from any thread.
class KVL_APP_SERVICE_EXPORT DocumentConverter : public QObject {
    Q_OBJECT

public:
    static DocumentConverter* instance();

    ~DocumentConverter() override;

    // Enters the converters of qvp, obj, ply, stl, fbx and qvm, each under its
    // name (replacing one of the same name). Returns true.
    bool initialize();

    // The path's suffix is the package extension, ignoring case; the file is
    // not looked at. False for an empty path.
    static bool isQvmFile(const QString& path);
    // True for every non-package path (the file need not exist); for a
    // package, whether it must be migrated. False for an empty path.
    static bool isConversionRequired(const QString& path);

    // The first converter, in name order, that accepts the path; null when
    // none does or the path is empty.
    IConverter* getConverterForFile(const QString& path) const;
    // Every converter's name, in name order.
    QStringList getConverterNames() const;
    // One "<description> (*.a *.b)" entry per known name, in the given order,
    // after an "All Supported Files (...)" entry; empty when no name is known.
    QStringList getFilterList(const QStringList& names) const;

    // Queues the conversion of source into the package target as a kernel
    // task on the background workers (eQoSBackground) and returns whether it
    // was queued. False,
    // without calling the handler, for a missing or unreadable source or an
    // existing target that cannot be written. The handler runs on the task's
    // thread with Converted or ConversionFailed. The package is written
    // beside the target and moved over it only when complete, so a failed
    // conversion leaves an existing target as it was.
    // The progress, when given, hears the fraction done (ConversionProgressHandler).
    bool convert(const QString& source, const QString& target, const DocumentStatusHandler& handler,
                 const ConversionProgressHandler& progress = {});

private:
    DocumentConverter();

    QMap<QString, IConverter*> m_converters;
};

} // namespace Kvl::Services
