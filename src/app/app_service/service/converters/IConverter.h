#pragma once

#include "kvl_app_service_export.h"

#include <QString>
#include <QStringList>
#include <QThread>

namespace Kvl::Services {

// Describes one convertible file format: its name (its key in the converter
// table), its description for open dialogs and its suffixes. A descriptor
// only: it is never started; conversions run as kernel tasks.
class KVL_APP_SERVICE_EXPORT IConverter : public QThread {
public:
    IConverter(const QString& name, const QString& extension, const QString& description);
    IConverter(const QString& name, const QStringList& extensions, const QString& description);
    ~IConverter() override;

    virtual QString getName() const;
    QString getDescription() const;
    QStringList getExtensions() const;
    // True when the path's suffix equals one of the extensions, ignoring case.
    // A path without a suffix is accepted by no converter.
    bool canConvert(const QString& path) const;

private:
    QString m_name;
    QString m_description;
    QStringList m_extensions;
};

} // namespace Kvl::Services
