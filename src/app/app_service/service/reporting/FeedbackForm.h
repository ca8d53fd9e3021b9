#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace Kvl::Services {

// The signed form body of one feedback post.
//
// Canonical text: every field except the signature, sorted by name (byte
// order), each written as name=value with the value percent-encoded (UTF-8;
// everything but A-Z a-z 0-9 - . _ ~ becomes %XX with upper-case hex, so a
// blank is %20 and '+' is %2B), joined with '&'. The signature is the
// lower-case hex HMAC-SHA1 of that text under the key. The body is the
// canonical text followed by "&signature=<signature>", so a receiver can check
// the signature over the raw body bytes it got, without re-encoding anything.
class FeedbackForm {
public:
    // Field names are plain ASCII and unique; a repeated name replaces the value.
    void Add(const QByteArray& name, const QString& value);

    QByteArray CanonicalText() const;
    QByteArray Signature(const QByteArray& key) const;
    QByteArray SignedBody(const QByteArray& key) const;

    static QByteArray SignatureFieldName();

private:
    QList<QPair<QByteArray, QByteArray>> m_encodedFields; // kept sorted by name
};

} // namespace Kvl::Services
