/*
 * Turns the bytes of a web page into a flat list of nodes and answers lookups over it by tag,
 * class, attribute and text. Read fills the list in one pass, in document order, while a stack of
 * open elements gives each node its parent and, on closing, its end. What lies below a node
 * therefore follows it directly, up to that end, and the lookups walk this range. Read must come
 * first, and each new call makes indices handed out earlier meaningless.
 */
#include "HtmlReader.h"

#include <QStringList>

namespace Kvl::Services {

namespace {

// Elements named here are stored but never put on the stack of open elements, so what follows them
// becomes a sibling, not a child. The name must be lower case, as Read makes it.
bool IsVoid(const QString& tag)
{
    static const QStringList voids{QStringLiteral("area"),  QStringLiteral("base"),  QStringLiteral("br"),
                                   QStringLiteral("col"),   QStringLiteral("embed"), QStringLiteral("hr"),
                                   QStringLiteral("img"),   QStringLiteral("input"), QStringLiteral("link"),
                                   QStringLiteral("meta"),  QStringLiteral("param"), QStringLiteral("source"),
                                   QStringLiteral("track"), QStringLiteral("wbr")};
    return voids.contains(tag);
}

// Inside these elements Read looks only for the matching end tag. Without this, a '<' in a script
// would start an element.
bool IsRawText(const QString& tag)
{
    return tag == QLatin1String("script") || tag == QLatin1String("style") || tag == QLatin1String("textarea")
           || tag == QLatin1String("title");
}

bool IsSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
           || c == QLatin1Char('\f');
}

// The longest entity this reader decodes, "&#x10ffff;" less its '&'.
constexpr int kLongestEntity = 10;

// Swaps each known entity for its character and never reads its own output again, so "&amp;lt;"
// becomes "&lt;" and is not decoded twice. Unknown names, missing semicolons and bad numbers stay
// as written.
QString DecodeEntities(const QString& text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        // An '&' followed by neither a letter nor '#' cannot start an entity, so the one in "a &
        // b" is copied without a search.
        if (text[i] != QLatin1Char('&') || !(next.isLetter() || next == QLatin1Char('#'))) {
            out += text[i];
            continue;
        }
        // An entity name is short: look for its ';' only that far, so that a page
        // of bare '&' is read in one pass.
        const int semicolon = text.midRef(i, kLongestEntity + 1).indexOf(QLatin1Char(';'));
        const QString name = semicolon > 0 ? text.mid(i + 1, semicolon - 1) : QString();
        QString decoded;
        if (name == QLatin1String("amp"))
            decoded = QStringLiteral("&");
        else if (name == QLatin1String("lt"))
            decoded = QStringLiteral("<");
        else if (name == QLatin1String("gt"))
            decoded = QStringLiteral(">");
        else if (name == QLatin1String("quot"))
            decoded = QStringLiteral("\"");
        else if (name == QLatin1String("apos"))
            decoded = QStringLiteral("'");
        else if (name == QLatin1String("nbsp"))
            decoded = QString(QChar(0xa0));
        else if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                        : name.mid(1).toUInt(&ok, 10);
            // Zero, numbers past the last Unicode code point and surrogates are no characters of
            // their own; decoded then stays empty and the entity is kept as text.
            if (ok && code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff))
                decoded = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        }
        if (decoded.isEmpty()) {
            out += text[i];
            continue;
        }
        out += decoded;
        // Moves to the ';', which the loop's own step then passes: for "&gt;" at 5, i becomes 8
        // and the next turn reads 9.
        i += semicolon;
    }
    return out;
}

} // namespace

bool HtmlReader::Read(const QByteArray& page, QString& reason)
{
    // The document node goes in before the size check, so that after a refusal the lookups still
    // have index 0, with nothing below it.
    m_nodes.clear();
    m_nodes.push_back(Node{});
    if (page.size() > kMaxBytes) {
        reason = QStringLiteral("the page is larger than %1 bytes").arg(kMaxBytes);
        return false;
    }
    const QString text = QString::fromUtf8(page);
    // Indices of the elements still open, outermost first. The document stays at the bottom
    // throughout the loop, so open.back() is always a valid parent there.
    std::vector<int> open{kDocument};
    const auto fail = [&](const QString& why) {
        reason = why;
        m_nodes.resize(1);
        m_nodes[0].end = 1;
        return false;
    };
    // A text node ends right after itself, as nothing can lie below it. Neighbouring texts remain
    // separate nodes; PlainText joins them.
    const auto addText = [&](const QString& content) {
        if (content.isEmpty())
            return;
        Node node;
        node.text = DecodeEntities(content);
        node.parent = open.back();
        m_nodes.push_back(node);
        m_nodes.back().end = static_cast<int>(m_nodes.size());
    };
    // Pops until `depth` entries remain. Each popped element ends at the present size of the list,
    // one past its last descendant, because nodes are only appended.
    const auto close = [&](size_t depth) {
        while (open.size() > depth) {
            m_nodes[static_cast<size_t>(open.back())].end = static_cast<int>(m_nodes.size());
            open.pop_back();
        }
    };
    int i = 0;
    const int size = text.size();
    while (i < size) {
        const int lt = text.indexOf(QLatin1Char('<'), i);
        if (lt < 0) {
            addText(text.mid(i));
            break;
        }
        addText(text.mid(i, lt - i));
        if (text.midRef(lt, 4) == QLatin1String("<!--")) {
            const int endComment = text.indexOf(QLatin1String("-->"), lt + 4);
            i = endComment < 0 ? size : endComment + 3;
            continue;
        }
        if (lt + 1 < size && (text[lt + 1] == QLatin1Char('!') || text[lt + 1] == QLatin1Char('?'))) {
            const int gt = text.indexOf(QLatin1Char('>'), lt);
            i = gt < 0 ? size : gt + 1;
            continue;
        }
        const bool endTag = lt + 1 < size && text[lt + 1] == QLatin1Char('/');
        int p = lt + (endTag ? 2 : 1);
        const int nameStart = p;
        while (p < size && (text[p].isLetterOrNumber() || text[p] == QLatin1Char('-')))
            ++p;
        const QString tag = text.mid(nameStart, p - nameStart).toLower();
        // No name follows, as in "a < b": the '<' is kept as text and reading goes on right after
        // it, so the loop still advances.
        if (tag.isEmpty()) {
            addText(QStringLiteral("<"));
            i = lt + 1;
            continue;
        }
        Node element;
        element.tag = tag;
        bool selfClosing = false;
        // Attributes: name, name=value, name="value" or name='value', up to '>'.
        while (p < size && text[p] != QLatin1Char('>')) {
            if (IsSpace(text[p])) {
                ++p;
                continue;
            }
            if (text[p] == QLatin1Char('/')) {
                selfClosing = true;
                ++p;
                continue;
            }
            const int attributeStart = p;
            while (p < size && !IsSpace(text[p]) && text[p] != QLatin1Char('=') && text[p] != QLatin1Char('>')
                   && text[p] != QLatin1Char('/'))
                ++p;
            // A stray '=' yields an empty name. Its value is still consumed, so p moves on, but
            // nothing is stored.
            const QString name = text.mid(attributeStart, p - attributeStart).toLower();
            QString value;
            while (p < size && IsSpace(text[p]))
                ++p;
            if (p < size && text[p] == QLatin1Char('=')) {
                ++p;
                while (p < size && IsSpace(text[p]))
                    ++p;
                if (p < size && (text[p] == QLatin1Char('"') || text[p] == QLatin1Char('\''))) {
                    const QChar quote = text[p];
                    const int close = text.indexOf(quote, p + 1);
                    const int valueEnd = close < 0 ? size : close;
                    value = text.mid(p + 1, valueEnd - p - 1);
                    p = close < 0 ? size : close + 1;
                } else {
                    const int valueStart = p;
                    while (p < size && !IsSpace(text[p]) && text[p] != QLatin1Char('>'))
                        ++p;
                    value = text.mid(valueStart, p - valueStart);
                }
            }
            if (!name.isEmpty() && !element.attributes.contains(name))
                element.attributes.insert(name, DecodeEntities(value));
            // A '/' marks the element as closed only when no attribute comes after it.
            selfClosing = false;
        }
        i = p < size ? p + 1 : size;
        if (endTag) {
            // Closes the nearest open element of that name, and what is open inside it.
            for (size_t depth = open.size(); depth-- > 1;) {
                if (m_nodes[static_cast<size_t>(open[depth])].tag == tag) {
                    close(depth);
                    break;
                }
            }
            continue;
        }
        // The whole list is compared, so text nodes and the document count towards this limit too.
        if (static_cast<int>(m_nodes.size()) >= kMaxElements)
            return fail(QStringLiteral("more than %1 elements").arg(kMaxElements));
        element.parent = open.back();
        m_nodes.push_back(element);
        const int index = static_cast<int>(m_nodes.size()) - 1;
        m_nodes.back().end = index + 1;
        if (IsVoid(tag) || selfClosing)
            continue;
        if (IsRawText(tag)) {
            const int endRaw = text.indexOf(QStringLiteral("</") + tag, i, Qt::CaseInsensitive);
            const int contentEnd = endRaw < 0 ? size : endRaw;
            // Title and textarea keep their content as one text node, so PlainText finds it; that
            // of a script or style is passed over and only the element stays in the list.
            if (tag == QLatin1String("title") || tag == QLatin1String("textarea")) {
                open.push_back(index);
                addText(text.mid(i, contentEnd - i));
                close(open.size() - 1);
            }
            const int gt = endRaw < 0 ? -1 : text.indexOf(QLatin1Char('>'), endRaw);
            i = gt < 0 ? size : gt + 1;
            continue;
        }
        // The stack also holds the document: with 256 elements open its size is 257, so a 257th
        // nested one is refused. Void elements do not reach this check.
        if (static_cast<int>(open.size()) > kMaxDepth)
            return fail(QStringLiteral("elements nested deeper than %1").arg(kMaxDepth));
        open.push_back(index);
    }
    close(0);
    m_nodes[0].end = static_cast<int>(m_nodes.size());
    return true;
}

std::vector<int> HtmlReader::FindAll(int within, const QString& tag, const QString& className) const
{
    std::vector<int> found;
    // An index out of range finds nothing, so the -1 of a failed FindFirst can be passed on as the
    // next `within`.
    if (within < 0 || within >= static_cast<int>(m_nodes.size()))
        return found;
    // Starts after the element itself and needs no recursion, since `end` bounds all that lies
    // below it.
    for (int i = within + 1; i < m_nodes[static_cast<size_t>(within)].end; ++i) {
        const Node& node = m_nodes[static_cast<size_t>(i)];
        if (node.tag != tag)
            continue;
        if (!className.isEmpty()
            && !node.attributes.value(QStringLiteral("class"))
                    .split(QLatin1Char(' '), Qt::SkipEmptyParts)
                    .contains(className))
            continue;
        found.push_back(i);
    }
    return found;
}

int HtmlReader::FindFirst(int within, const QString& tag, const QString& className) const
{
    const std::vector<int> found = FindAll(within, tag, className);
    return found.empty() ? -1 : found.front();
}

QString HtmlReader::Attribute(int element, const QString& name) const
{
    if (element < 0 || element >= static_cast<int>(m_nodes.size()))
        return {};
    return m_nodes[static_cast<size_t>(element)].attributes.value(name);
}

QString HtmlReader::PlainText(int element) const
{
    if (element < 0 || element >= static_cast<int>(m_nodes.size()))
        return {};
    QString text;
    // Begins at the element itself, so a text node gives its own text. Nothing is put between the
    // pieces: two paragraphs "a" and "b" give "ab".
    for (int i = element; i < m_nodes[static_cast<size_t>(element)].end; ++i)
        text += m_nodes[static_cast<size_t>(i)].text;
    return text;
}

// Names are compared exactly, case included, and the first match decides, even if its content is
// empty.
QString HtmlReader::MetaContent(const QString& name) const
{
    for (const int meta : FindAll(kDocument, QStringLiteral("meta")))
        if (Attribute(meta, QStringLiteral("name")) == name)
            return Attribute(meta, QStringLiteral("content"));
    return {};
}

} // namespace Kvl::Services
