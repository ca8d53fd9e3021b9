/*
 * Takes an XML file from disk to checked text in steps meant to run in order: ReadWholeFile bounds
 * the size, DecodeUtf8 makes the text, and IsWellFormed runs a throwaway reader over it.
 * ReadPlainText and TagStart then serve the code that parses that text. The functions share no
 * changing state; the ones that can refuse their input return false and fill in a reason.
 */
#include "XmlSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCodec>
#include <QXmlStreamReader>

namespace Kvl::Services::XmlSupport {

namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

// The encoding named by the XML declaration; empty when none is named. The
// reader ignores the declaration for text handed over as a QString, so it is
// checked here.
QString DeclaredEncoding(const QString& text)
{
    // The part before "encoding" cannot cross a ">", so the match stays inside the declaration and
    // an attribute of that name further down is not picked up.
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*<\\?xml[^>]*\\bencoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QRegularExpressionMatch match = declaration.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

bool IsUtf8Name(const QString& encoding)
{
    return encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0
           || encoding.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool ReadWholeFile(const QString& path, QByteArray* bytes, QString* reason)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        *reason = QStringLiteral("it is not a regular file");
        return false;
    }
    if (info.size() > kMostFileBytes) {
        *reason = QStringLiteral("it is larger than %1 bytes").arg(kMostFileBytes);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = file.errorString();
        return false;
    }
    // Read at most one byte beyond the budget: a file that grew meanwhile is refused too.
    *bytes = file.read(kMostFileBytes + 1);
    if (bytes->size() > kMostFileBytes) {
        *reason = QStringLiteral("it is larger than %1 bytes").arg(kMostFileBytes);
        return false;
    }
    return true;
}

bool DecodeUtf8(const QByteArray& bytes, QString* text, bool* hadByteOrderMark, QString* reason)
{
    QTextCodec* codec = QTextCodec::codecForName("UTF-8");
    // The state counts invalid sequences, which would otherwise just turn into replacement
    // characters. The byte-order mark is looked for in the bytes because the codec drops it from
    // the text.
    QTextCodec::ConverterState state;
    *hadByteOrderMark = bytes.startsWith(kByteOrderMark);
    *text = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0) {
        *reason = QStringLiteral("the file is not valid UTF-8");
        return false;
    }
    const QString encoding = DeclaredEncoding(*text);
    // A file that declares no encoding passes, as UTF-8 is the XML default.
    if (!encoding.isEmpty() && !IsUtf8Name(encoding)) {
        *reason = QStringLiteral("unsupported encoding \"%1\" (only UTF-8 is read)").arg(encoding);
        return false;
    }
    return true;
}

bool IsWellFormed(const QString& text, QString* readerError)
{
    QXmlStreamReader reader(text);
    // The tokens are thrown away; reading to the end is what brings out an error anywhere in the
    // document. An empty text fails too, since it has no root element.
    while (!reader.atEnd())
        reader.readNext();
    if (!reader.hasError())
        return true;
    *readerError = QStringLiteral("%1 (line %2, column %3)")
                       .arg(reader.errorString())
                       .arg(reader.lineNumber())
                       .arg(reader.columnNumber() + 1);
    return false;
}

QString ReadPlainText(QXmlStreamReader& reader, bool* hadChildElement)
{
    QString result;
    // The reader must stand on the element's start tag. Text can arrive in several pieces, so it
    // is appended: 12, a comment and 34 give "1234".
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::Characters: result += reader.text(); break;
        case QXmlStreamReader::StartElement:
            *hadChildElement = true;
            // Consumes the child's end tag as well, so the next EndElement seen here is the
            // current element's own.
            reader.skipCurrentElement();
            break;
        case QXmlStreamReader::EndElement:
        // On a reader error the text so far is returned; the error stays in the reader for the
        // caller to check.
        case QXmlStreamReader::Invalid: return result;
        default: break;
        }
    }
    return result;
}

int TagStart(const QString& text, int tagEnd)
{
    // tagEnd is the offset just past the ">", so the search starts on that character. In a text of
    // two three-character tags, tagEnd 6 gives 3. tagEnd must be above 0, because lastIndexOf
    // takes -1 as the last character.
    return text.lastIndexOf(QLatin1Char('<'), tagEnd - 1);
}

} // namespace Kvl::Services::XmlSupport
