#pragma once

#include <QByteArray>
#include <QString>

class QXmlStreamReader;

// Reading helpers shared by the configuration file and the settings stores.
// Both are UTF-8 XML; offsets into their text are counted in QChar units,
// which is also how QXmlStreamReader counts them for text it is given as a QString.
namespace Kvl::Services::XmlSupport {

// Configuration and settings files are a few kilobytes; a bigger one (or a
// device, a pipe) is refused before anything is read.
constexpr qint64 kMostFileBytes = 4 * 1024 * 1024;

// The bytes of a regular file of at most kMostFileBytes; false with a reason otherwise.
bool ReadWholeFile(const QString& path, QByteArray* bytes, QString* reason);

// Decodes UTF-8 (a leading byte-order mark is dropped and reported). False
// with a reason for invalid bytes or an XML declaration naming another encoding.
bool DecodeUtf8(const QByteArray& bytes, QString* text, bool* hadByteOrderMark, QString* reason);

// True when the text is one well-formed XML document; otherwise the reader's
// error with its line and column (both counted from 1, as editors show them).
bool IsWellFormed(const QString& text, QString* readerError);

// The character data of the current element up to its end tag; comments and
// processing instructions are skipped. A child element is skipped as well and
// reported through hadChildElement.
QString ReadPlainText(QXmlStreamReader& reader, bool* hadChildElement);

// Where the tag that ends at tagEnd begins: '<' cannot occur inside a tag.
int TagStart(const QString& text, int tagEnd);

} // namespace Kvl::Services::XmlSupport
