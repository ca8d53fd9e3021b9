/*
 * Collects form fields in a sorted list and derives the signed body from it. Values are encoded
 * once, in Add, so the text that is signed and the text that is sent have the same bytes.
 */
#include "FeedbackForm.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QUrl>

#include <algorithm>

namespace Kvl::Services {

void FeedbackForm::Add(const QByteArray& name, const QString& value)
{
    const QByteArray encoded = QUrl::toPercentEncoding(value);
    // Finds the first field whose name is not less than the new one: either the same name, whose
    // value is replaced, or the place where an insertion keeps the order. Adding "email" and then
    // "comment" puts "comment" first.
    auto place = std::lower_bound(
        m_encodedFields.begin(), m_encodedFields.end(), name,
        [](const QPair<QByteArray, QByteArray>& field, const QByteArray& wanted) { return field.first < wanted; });
    if (place != m_encodedFields.end() && place->first == name)
        place->second = encoded;
    else
        m_encodedFields.insert(place, qMakePair(name, encoded));
}

QByteArray FeedbackForm::CanonicalText() const
{
    QByteArray text;
    for (const QPair<QByteArray, QByteArray>& field : m_encodedFields) {
        if (!text.isEmpty())
            text += '&';
        text += field.first + '=' + field.second;
    }
    return text;
}

QByteArray FeedbackForm::Signature(const QByteArray& key) const
{
    return QMessageAuthenticationCode::hash(CanonicalText(), key, QCryptographicHash::Sha1).toHex();
}

QByteArray FeedbackForm::SignedBody(const QByteArray& key) const
{
    return CanonicalText() + '&' + SignatureFieldName() + '=' + Signature(key);
}

QByteArray FeedbackForm::SignatureFieldName()
{
    return QByteArrayLiteral("signature");
}

} // namespace Kvl::Services
