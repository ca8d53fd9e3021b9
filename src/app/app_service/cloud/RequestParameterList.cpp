/*
 * Holds parameters as added and converts them to text only when an output method runs. The URL
 * forms percent-encode both name and value; the form-data forms escape the name alone, through
 * Disposition, and send the value as plain UTF-8. ToQueryString builds on the virtual
 * ToStringList, so an override of the latter changes both.
 */
#include "RequestParameterList.h"

#include <QHttpMultiPart>
#include <QNetworkRequest>
#include <QUrl>

namespace Kvl::Services {

QByteArray FormDataName(const QString& name)
{
    QByteArray escaped;
    // Works on UTF-8 bytes: those of a multi-byte character are all 0x80 or above, so none is
    // mistaken for one of the three escaped characters. The name a"b becomes a%22b.
    for (const char c : name.toUtf8()) {
        if (c == '"')
            escaped += "%22";
        else if (c == '\r')
            escaped += "%0D";
        else if (c == '\n')
            escaped += "%0A";
        else
            escaped += c;
    }
    return escaped;
}

namespace {

QByteArray Disposition(const QString& name)
{
    return "form-data; name=\"" + FormDataName(name) + '"';
}

} // namespace

QByteArray MultiPartContentType(const QByteArray& boundary)
{
    return "multipart/form-data; boundary=" + boundary;
}

RequestParameterList::~RequestParameterList() = default;

void RequestParameterList::Add(const QString& name, const QVariant& value)
{
    m_parameters.append({name, value});
}

QStringList RequestParameterList::ToStringList(const QByteArray& exclude) const
{
    QStringList texts;
    // Both texts go into one arg call, which replaces the markers in a single pass. With chained
    // calls the %20 of an encoded "a b" would itself be read as a marker.
    for (const auto& parameter : m_parameters)
        texts << QStringLiteral("%1=%2").arg(
            QString::fromLatin1(QUrl::toPercentEncoding(parameter.first, exclude)),
            QString::fromLatin1(QUrl::toPercentEncoding(parameter.second.toString(), exclude)));
    return texts;
}

QString RequestParameterList::ToQueryString(const QByteArray& exclude) const
{
    return ToStringList(exclude).join(QLatin1Char('&'));
}

void RequestParameterList::AppendToMultiPart(QHttpMultiPart* multiPart) const
{
    if (!multiPart)
        return;
    for (const auto& parameter : m_parameters) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, Disposition(parameter.first));
        part.setBody(parameter.second.toString().toUtf8());
        multiPart->append(part);
    }
}

// Appends to body without clearing it. The values are not searched for the boundary, so the caller
// must choose one that occurs in none of them.
void RequestParameterList::WriteMultiPartBody(const QByteArray& boundary, QNetworkRequest& request,
                                              QByteArray& body) const
{
    for (const auto& parameter : m_parameters) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: " + Disposition(parameter.first) + "\r\n";
        body += "\r\n";
        body += parameter.second.toString().toUtf8() + "\r\n";
    }
    // Written for an empty list too. It must precede the length header, which counts the whole of
    // body, including what it held before the call.
    body += "--" + boundary + "--\r\n";
    request.setHeader(QNetworkRequest::ContentTypeHeader, MultiPartContentType(boundary));
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    request.setRawHeader("MIME-Version", "1.0");
}

const QList<QPair<QString, QVariant>>& RequestParameterList::Parameters() const
{
    return m_parameters;
}

} // namespace Kvl::Services
