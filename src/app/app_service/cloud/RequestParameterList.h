#pragma once

// The ordered request parameters a client fills, turned into a query, into
// the parts of a multipart form, or into a multipart body written by hand.
#include "kvl_app_service_export.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class QHttpMultiPart;
class QNetworkRequest;

namespace Kvl::Services {

// A form-data name or file name as browsers write it: quote, CR and LF
// percent-escaped, so that it cannot end the part's header.
KVL_APP_SERVICE_EXPORT QByteArray FormDataName(const QString& name);

// "multipart/form-data; boundary=" and the boundary, unquoted.
KVL_APP_SERVICE_EXPORT QByteArray MultiPartContentType(const QByteArray& boundary);

class KVL_APP_SERVICE_EXPORT RequestParameterList {
public:
    virtual ~RequestParameterList();

    // Kept in the order added; a name may occur more than once.
    virtual void Add(const QString& name, const QVariant& value);
    // name=value per parameter, both percent-encoded (RFC 3986 unreserved and
    // the bytes of `exclude` stay as they are).
    virtual QStringList ToStringList(const QByteArray& exclude) const;
    virtual QString ToQueryString(const QByteArray& exclude) const;
    // One form-data part per parameter. Names are escaped as form-data names
    // are, so a quote or line break in a name cannot break the part's header.
    virtual void AppendToMultiPart(QHttpMultiPart* multiPart) const;
    // The whole list as a multipart form-data body, and the request's headers to match.
    virtual void WriteMultiPartBody(const QByteArray& boundary, QNetworkRequest& request, QByteArray& body) const;

    const QList<QPair<QString, QVariant>>& Parameters() const;

private:
    QList<QPair<QString, QVariant>> m_parameters;
};

} // namespace Kvl::Services
