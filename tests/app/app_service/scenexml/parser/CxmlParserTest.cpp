/*
 * Checks an XML parser by flattening the element tree it builds into one line of text and
 * comparing that with an expected string. Small helpers prepare the input as plain, UTF-16 or gzip
 * bytes, or as files in a temporary folder. For most buffer tests parseBytes then runs a fresh
 * parser and hands back the outcome, the flattened tree and the reported issues. Tables of cases
 * drive the parameterised tests for trees, encodings, compression and failures. Tests that set
 * other limits, read files or standard input, or reuse one parser talk to CxmlParser and
 * CxmlDocument directly.
 */
#include <app_service/scenexml/CxmlAttribute.h>
#include <app_service/scenexml/CxmlDocument.h>
#include <app_service/scenexml/CxmlElement.h>
#include <app_service/scenexml/CxmlParser.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A compact, order-preserving picture of a tree:
// TAG[name=value,...]"text"(child child ...), with empty parts left out.
std::wstring describe(const CxmlElement* element)
{
    // A document without a root gives a null pointer here. Turning it into the text "<null>" lets
    // failure tests compare "no tree" the same way as any other tree.
    if (element == nullptr) {
        return L"<null>";
    }
    std::wstring result = element->getTag();
    if (element->getAttributeCount() > 0) {
        result += L"[";
        for (int i = 0; i < element->getAttributeCount(); ++i) {
            const CxmlAttribute* attribute = element->getAttribute(i);
            // The separator goes before every entry but the first, so two attributes give
            // [z=1,a=2] with no trailing comma. Attributes come out in index order, which is what
            // lets a test see whether document order was kept.
            result += (i > 0 ? L"," : L"") + attribute->getName() + L"=" + attribute->getValue();
        }
        result += L"]";
    }
    if (!element->getText().empty()) {
        result += L"\"" + element->getText() + L"\"";
    }
    if (element->getChildCount() > 0) {
        result += L"(";
        for (int i = 0; i < element->getChildCount(); ++i) {
            // Recursion goes as deep as the tree, so the tests with very deep nesting measure with
            // depthOf instead of calling this.
            result += (i > 0 ? L" " : L"") + describe(element->getChild(i));
        }
        result += L")";
    }
    return result;
}

// Wide strings are compared as UTF-8 so that a failed expectation prints readable text instead of
// wide character codes.
std::string toUtf8(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

// A short write counts as failure, because the number of bytes written must equal the size asked
// for. The QFile closes when it leaves scope, so the parser can open the finished file once this
// returns.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that can't be opened and an empty file both give an empty array. Callers therefore assert
// that the result is not empty before they use it.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a byte order mark and then the code units in the chosen order. The XML declaration in the
// test document names no encoding, so the mark is what tells the parser the byte order.
QByteArray encodeUtf16(const QString& text, bool bigEndian)
{
    QByteArray bytes;
    // Splits a 16-bit unit into two bytes. For 0x0041 the high byte is 00 and the low byte 41, so
    // big endian appends 00 41 and little endian 41 00.
    const auto put = [&bytes, bigEndian](char16_t unit) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes.append(bigEndian ? high : low);
        bytes.append(bigEndian ? low : high);
    };
    // Going through put gives the mark the same byte order as the text: FE FF for big endian, FF
    // FE for little endian.
    put(0xFEFF);
    // A QString already holds UTF-16, so a character beyond U+FFFF arrives as two QChars. U+1F600
    // is stored as D83D DE00 and gives four bytes without special handling.
    for (const QChar character : text) {
        put(character.unicode());
    }
    return bytes;
}

// One gzip member holding the bytes, as a compressing tool would write it.
QByteArray gzipMember(const QByteArray& plain)
{
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // wrapper. Without it the output would lack the 1F 8B signature.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        return QByteArray();
    }
    // deflateBound gives an upper bound for the packed size under these settings, so a single
    // deflate call with Z_FINISH has room to complete and no output loop is needed.
    QByteArray packed(static_cast<int>(deflateBound(&stream, static_cast<uLong>(plain.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
    // zlib reads from the caller's buffer without copying it first, so plain has to stay alive and
    // unchanged until deflate returns.
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    // Z_STREAM_END is the one result that means the trailer was written too. Any other result
    // makes the function return an empty array, which callers catch with an assertion.
    const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    // The buffer was sized for the worst case. Cutting it to total_out removes the unused zero
    // bytes, which would otherwise follow the member as stray data.
    packed.resize(static_cast<int>(stream.total_out));
    deflateEnd(&stream);
    return done ? packed : QByteArray();
}

// Holds copies of what a test wants to check. The parser and the document are locals of
// parseBytes, so the tree is kept as text and not as a pointer into the document.
struct ParseResult {
    bool ok = false;
    std::wstring tree;
    int errors = 0;
    std::vector<CxmlParseIssue> issues;
};

// Parses the bytes with a new parser and a new document, so nothing carries over from one call to
// the next. A test overrides a limit by passing it and otherwise gets the parser's own defaults.
ParseResult parseBytes(const QByteArray& bytes, std::size_t maxText = CxmlParser::kDefaultMaxTextLength,
                       std::size_t maxInflated = CxmlParser::kDefaultMaxInflatedSize)
{
    CxmlParser parser;
    // Both limits have to be set before parseBuffer, since they apply to the parse that follows.
    parser.setMaxTextLength(maxText);
    parser.setMaxInflatedSize(maxInflated);
    CxmlDocument document;
    ParseResult result;
    // The length is passed explicitly because UTF-16 and gzip data contain zero bytes, at which a
    // terminated string would end.
    result.ok = parser.parseBuffer(bytes.constData(), static_cast<std::size_t>(bytes.size()), &document);
    // A failed parse is described as well: the tree read before the fault is part of what the
    // failure tests check.
    result.tree = describe(document.getRoot());
    result.errors = parser.getErrorCount();
    result.issues = parser.getIssues();
    return result;
}

// ---------------------------------------------------------------------------
// Well-formed input builds the generic tree exactly as read.

struct TreeCase {
    const char* name;
    const char* xml;
    const wchar_t* tree;
};

// In the case for text per chunk, "  x \t y  " becomes "x y " with one blank kept at its end. The
// later chunk "tail" is appended after it, which gives "x y tail" even though an element stands
// between the two.
const TreeCase kTreeCases[] = {
    {"AttributesKeepDocumentOrder", "<ROOT z=\"1\" a=\"2\" m=\"\"/>", L"ROOT[z=1,a=2,m=]"},
    {"NestedChildrenInOrder", "<A><B/><C><D/></C><E/></A>", L"A(B C(D) E)"},
    {"TextIsNormalisedPerChunk", "<A>  x \t y  <B k=\"v\">t</B>tail</A>", L"A\"x y tail\"(B[k=v]\"t\")"},
    {"EntitiesAreDecoded", "<A v=\"&lt;&amp;&quot;&#65;\">a&amp;b</A>", L"A[v=<&\"A]\"a&b\""},
    // The blank the normalising append keeps at a chunk's end is dropped when the element closes.
    {"CdataArrivesAsText", "<A><![CDATA[ <raw> ]]></A>", L"A\"<raw>\""},
    {"CommentsAndInstructionsDropped", "<?xml version=\"1.0\"?><!--c--><A><?pi x?><!--d-->k</A><!--e-->", L"A\"k\""},
    {"NonAsciiAndAstralCharacters", "<A n=\"\xC3\x9C\xE2\x82\xAC\">\xF0\x9F\x98\x80</A>",
     L"A[n=\u00DC\u20AC]\"\U0001F600\""},
    {"PlainDoctypeWithoutEntitiesIsAccepted", "<!DOCTYPE A><A/>", L"A"},
    {"ExternalDtdIsNotLoaded", "<!DOCTYPE A SYSTEM \"http://127.0.0.1:9/none.dtd\"><A/>", L"A"},
};

class CxmlParserTreeTest : public testing::TestWithParam<TreeCase> {};

TEST_P(CxmlParserTreeTest, BuildsExpectedTree)
{
    // Building the QByteArray from a char pointer stops at the first zero byte. That suits these
    // rows, which are plain text in UTF-8.
    const ParseResult result = parseBytes(QByteArray(GetParam().xml));
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.errors, 0);
    EXPECT_EQ(toUtf8(result.tree), toUtf8(GetParam().tree));
}

// The row's name becomes part of the test name. GoogleTest accepts only letters, digits and
// underscores there and needs the names within one table to differ.
INSTANTIATE_TEST_SUITE_P(Cases, CxmlParserTreeTest, testing::ValuesIn(kTreeCases),
                         [](const testing::TestParamInfo<TreeCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// The same document in UTF-8 and UTF-16 (either byte order) reads alike.

struct EncodingCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing. A
    // lambda with a capture would not convert to it.
    QByteArray (*encode)(const QString& text);
};

// Mixes characters that take two, three and four bytes in UTF-8, in tag names, an attribute value
// and text. A decoder that mistakes a byte or a surrogate half for a character would change the
// tree.
const QString kEncodedDocument =
    QString::fromUtf8("<?xml version=\"1.0\"?>\n<SC\xC3\x88NE t=\"\xE2\x82\xAC\">caf\xC3\xA9 "
                      "\xF0\x9F\x98\x80<X/></SC\xC3\x88NE>");

const EncodingCase kEncodingCases[] = {
    {"Utf8", [](const QString& text) { return text.toUtf8(); }},
    {"Utf8WithBom", [](const QString& text) { return QByteArray("\xEF\xBB\xBF") + text.toUtf8(); }},
    {"Utf16LittleEndian", [](const QString& text) { return encodeUtf16(text, false); }},
    {"Utf16BigEndian", [](const QString& text) { return encodeUtf16(text, true); }},
};

class CxmlParserEncodingTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(CxmlParserEncodingTest, GivesTheSameTree)
{
    // All rows encode the same QString, so one expected tree serves every encoding. A byte order
    // mark that slipped through as content would fail the parse or show in the tree.
    const ParseResult result = parseBytes(GetParam().encode(kEncodedDocument));
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(toUtf8(result.tree), toUtf8(L"SC\u00C8NE[t=\u20AC]\"caf\u00E9 \U0001F600\"(X)"));
}

INSTANTIATE_TEST_SUITE_P(Cases, CxmlParserEncodingTest, testing::ValuesIn(kEncodingCases),
                         [](const testing::TestParamInfo<EncodingCase>& info) { return info.param.name; });

// The same document compressed, whole or in several concatenated members,
// reads as the plain text does, whatever its encoding.
struct CompressedCase {
    const char* name;
    bool utf16;
    // Number of gzip members the document is spread over. The test divides by it, so it must be at
    // least 1.
    int members;
};

const CompressedCase kCompressedCases[] = {
    {"Utf8", false, 1},
    {"Utf16", true, 1},
    {"Utf8InThreeMembers", false, 3},
    {"Utf16InTwoMembers", true, 2},
};

class CxmlParserCompressedTest : public testing::TestWithParam<CompressedCase> {};

TEST_P(CxmlParserCompressedTest, GivesTheSameTreeAsThePlainText)
{
    // Only the little-endian form is compressed here; the encoding tests cover both byte orders
    // uncompressed.
    const QByteArray plain = GetParam().utf16 ? encodeUtf16(kEncodedDocument, false) : kEncodedDocument.toUtf8();
    QByteArray compressed;
    // Rounds the division up so that the loop makes no extra member for a remainder. The UTF-8
    // form has 61 bytes, so three members give a step of (61 + 2) / 3 = 21 and pieces of 21, 21
    // and 19 bytes.
    const int step = (plain.size() + GetParam().members - 1) / GetParam().members;
    for (int offset = 0; offset < plain.size(); offset += step) {
        // Cuts fall on bytes, not characters. With 61 bytes the third piece starts at offset 42,
        // the second byte of an accented letter, and the 110 UTF-16 bytes are cut at 55, in the
        // middle of a code unit. The parser has to join the members before it decodes.
        const QByteArray member = gzipMember(plain.mid(offset, step));
        ASSERT_FALSE(member.isEmpty());
        compressed += member;
    }
    // The plain parse supplies the expected tree, so this test checks that compression changes
    // nothing and leaves the correct tree itself to the encoding tests.
    const ParseResult fromPlain = parseBytes(plain);
    const ParseResult fromCompressed = parseBytes(compressed);
    EXPECT_TRUE(fromPlain.ok);
    EXPECT_TRUE(fromCompressed.ok);
    EXPECT_EQ(fromCompressed.errors, 0);
    EXPECT_EQ(toUtf8(fromCompressed.tree), toUtf8(fromPlain.tree));
}

INSTANTIATE_TEST_SUITE_P(Cases, CxmlParserCompressedTest, testing::ValuesIn(kCompressedCases),
                         [](const testing::TestParamInfo<CompressedCase>& info) { return info.param.name; });

// A damaged compressed stream is one counted error and no tree at all.
struct BadStreamCase {
    const char* name;
    // Receives an intact member and returns the damaged bytes, so every row starts from the same
    // valid stream.
    QByteArray (*damage)(const QByteArray& member);
    // A part of the expected message, looked up with find. The rest of the wording may change
    // without breaking the test.
    const wchar_t* says;
};

// A gzip member ends with four bytes of checksum and four bytes of length. Removing the last four
// bytes leaves the packed data and the checksum whole, so that row checks that a missing length
// field is noticed too.
const BadStreamCase kBadStreamCases[] = {
    {"CutOffMidway", [](const QByteArray& member) { return member.left(member.size() / 2); }, L"cut off"},
    {"CutOffBeforeTrailer", [](const QByteArray& member) { return member.left(member.size() - 4); }, L"cut off"},
    {"SignatureOnly", [](const QByteArray&) { return QByteArray("\x1F\x8B", 2); }, L"cut off"},
    {"WrongChecksum",
     [](const QByteArray& member) {
         QByteArray bytes = member;
         // The checksum fills the eighth to the fifth byte from the end, so the sixth from the end
         // lies inside it. An XOR with a non-zero value is certain to change the byte, while the
         // packed data stays valid.
         bytes[bytes.size() - 6] = static_cast<char>(bytes[bytes.size() - 6] ^ 0x55);
         return bytes;
     },
     L"incorrect data check"},
    {"GarbageAfterMember", [](const QByteArray& member) { return member + QByteArray("junk"); }, L"corrupt"},
};

class CxmlParserBadStreamTest : public testing::TestWithParam<BadStreamCase> {};

TEST_P(CxmlParserBadStreamTest, FailsWithOneErrorNamingTheProblem)
{
    const QByteArray member = gzipMember(QByteArray("<A><B>some text to compress</B></A>"));
    ASSERT_FALSE(member.isEmpty());
    const ParseResult result = parseBytes(GetParam().damage(member));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errors, 1);
    ASSERT_EQ(result.issues.size(), 1u);
    EXPECT_EQ(result.issues.front().line, 0u);
    EXPECT_NE(result.issues.front().message.find(GetParam().says), std::wstring::npos)
        << toUtf8(result.issues.front().message);
    EXPECT_EQ(toUtf8(result.tree), "<null>");
}

INSTANTIATE_TEST_SUITE_P(Cases, CxmlParserBadStreamTest, testing::ValuesIn(kBadStreamCases),
                         [](const testing::TestParamInfo<BadStreamCase>& info) { return info.param.name; });

TEST(CxmlParserSafetyTest, DecompressionBombStopsAtTheInflatedSizeLimit)
{
    // 100 MB of zeros packs into about 100 KB; the limit must stop it at 1 MiB.
    const QByteArray bomb = gzipMember(QByteArray(100 * 1000 * 1000, '\0'));
    ASSERT_FALSE(bomb.isEmpty());
    // The packed input must itself be smaller than the limit. Otherwise the failure below could
    // come from the size of the input and would say nothing about the inflated size.
    ASSERT_LT(bomb.size(), 1 << 20);
    const std::size_t limit = std::size_t(1) << 20;
    const ParseResult result = parseBytes(bomb, CxmlParser::kDefaultMaxTextLength, limit);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errors, 1);
    ASSERT_EQ(result.issues.size(), 1u);
    // The message has to contain the limit in force, here 1048576, which shows that the value
    // passed in was used and not the default.
    EXPECT_NE(result.issues.front().message.find(L"Compressed scene description exceeds " + std::to_wstring(limit)),
              std::wstring::npos)
        << toUtf8(result.issues.front().message);
}

TEST(CxmlParserSafetyTest, InflatedSizeExactlyAtTheLimitIsAccepted)
{
    // The text has 14 bytes, so a limit of 14 passes and 13 fails. Its gzip form is longer than
    // that, since header and trailer alone take 18 bytes, so passing at 14 also shows that the
    // limit counts inflated bytes and not packed ones.
    const QByteArray plain("<A>exactly</A>");
    const QByteArray packed = gzipMember(plain);
    const std::size_t size = static_cast<std::size_t>(plain.size());
    EXPECT_TRUE(parseBytes(packed, CxmlParser::kDefaultMaxTextLength, size).ok);
    EXPECT_FALSE(parseBytes(packed, CxmlParser::kDefaultMaxTextLength, size - 1).ok);
}

// ---------------------------------------------------------------------------
// Malformed or hostile input fails, names the right line, and keeps what was
// read before the fault.

const char* const kBillionLaughs = "<?xml version=\"1.0\"?>\n"
                                   "<!DOCTYPE lolz [\n"
                                   " <!ENTITY lol \"lollollollollollollollollollol\">\n"
                                   " <!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
                                   " <!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">\n"
                                   " <!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n"
                                   " <!ENTITY lol4 \"&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;\">\n"
                                   " <!ENTITY lol5 \"&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;\">\n"
                                   " <!ENTITY lol6 \"&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;\">\n"
                                   " <!ENTITY lol7 \"&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;\">\n"
                                   " <!ENTITY lol8 \"&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;\">\n"
                                   " <!ENTITY lol9 \"&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;\">\n"
                                   "]>\n"
                                   "<lolz a=\"x\">&lol9;</lolz>\n";

struct FailureCase {
    const char* name;
    const char* xml;
    std::uint64_t line;     // line of the first reported error
    const wchar_t* partial; // tree kept in the document
};

// An element joins the tree as soon as its start tag is complete. In the wrongly nested case B is
// therefore kept although its end tag never comes, while a tag broken off inside, such as "<D",
// leaves nothing behind.
const FailureCase kFailureCases[] = {
    {"BadTag", "<A>\n<B/>\n<C x=1/>\n</A>", 3, L"A(B)"},
    {"WrongNesting", "<A>\n<B>\n</A>", 3, L"A(B)"},
    {"CutOffFile", "<A>\n<B/>\n<C>\n<D", 4, L"A(B C)"},
    {"UnknownEncoding", "<?xml version=\"1.0\" encoding=\"X-NO-SUCH\"?>\n<A/>", 1, L"<null>"},
    {"SecondRootElement", "<A/>\n<B/>", 2, L"A"},
    {"EmptyInput", "", 0, L"<null>"},
};

class CxmlParserFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(CxmlParserFailureTest, FailsAtTheRightLine)
{
    const ParseResult result = parseBytes(QByteArray(GetParam().xml));
    EXPECT_FALSE(result.ok);
    // One fault may lead to further errors, so the count is only bounded from below and the checks
    // look at the first issue.
    EXPECT_GE(result.errors, 1);
    ASSERT_FALSE(result.issues.empty());
    EXPECT_NE(result.issues.front().kind, ECxmlIssueKind::Warning);
    EXPECT_FALSE(result.issues.front().message.empty());
    // A line of 0 in the table means that the position isn't checked, as for empty input, which
    // has no line to point at.
    if (GetParam().line > 0) {
        EXPECT_EQ(result.issues.front().line, GetParam().line) << toUtf8(result.issues.front().message);
    }
    EXPECT_EQ(toUtf8(result.tree), toUtf8(GetParam().partial));
}

INSTANTIATE_TEST_SUITE_P(Cases, CxmlParserFailureTest, testing::ValuesIn(kFailureCases),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// An external entity naming a local file must not pull the file in, neither as
// a general entity in content nor as a parameter entity in the document type.
struct ExternalEntityCase {
    const char* name;
    const char* pattern; // %1 is the file's URL
    std::uint64_t line;
};

const ExternalEntityCase kExternalEntityCases[] = {
    {"GeneralEntity", "<?xml version=\"1.0\"?>\n<!DOCTYPE A [\n<!ENTITY x SYSTEM \"%1\">\n]>\n<A>\n&x;</A>", 6},
    {"ParameterEntity", "<?xml version=\"1.0\"?>\n<!DOCTYPE A [\n<!ENTITY % p SYSTEM \"%1\">\n%p;\n]>\n<A/>", 4},
};

class CxmlParserExternalEntityTest : public testing::TestWithParam<ExternalEntityCase> {};

TEST_P(CxmlParserExternalEntityTest, IsRefusedWithoutReadingTheFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString secretPath = folder.filePath("secret.txt");
    // The file holds readable text as well as an entity declaration, so it has something to give
    // to either kind of reference. The word SECRET in the tree would show that it had been read.
    ASSERT_TRUE(writeFile(secretPath, "TOP-SECRET <!ENTITY y \"TOP-SECRET\">"));
    const QString url = QStringLiteral("file://") + secretPath;
    // arg replaces %1 because a digit follows the percent sign. The "% p" and "%p;" of the
    // parameter entity are no such markers and pass through unchanged.
    const ParseResult result = parseBytes(QString::fromUtf8(GetParam().pattern).arg(url).toUtf8());
    EXPECT_FALSE(result.ok);
    ASSERT_FALSE(result.issues.empty());
    EXPECT_EQ(result.issues.front().line, GetParam().line);
    EXPECT_EQ(result.tree.find(L"SECRET"), std::wstring::npos);
    // The element is there in both cases. For the parameter entity it comes after the refused
    // reference, so the parser has to go on building the tree after that error.
    EXPECT_EQ(toUtf8(result.tree), "A");
}

INSTANTIATE_TEST_SUITE_P(Cases, CxmlParserExternalEntityTest, testing::ValuesIn(kExternalEntityCases),
                         [](const testing::TestParamInfo<ExternalEntityCase>& info) { return info.param.name; });

TEST(CxmlParserSafetyTest, BillionLaughsStopsAtTheExpansionLimit)
{
    const std::string inContent = kBillionLaughs;
    std::string inAttribute = inContent;
    inAttribute.replace(inAttribute.find("a=\"x\">&lol9;"), 13, "a=\"&lol9;\">x");
    for (const std::string& xml : {inContent, inAttribute}) {
        const ParseResult result = parseBytes(QByteArray::fromStdString(xml));
        EXPECT_FALSE(result.ok);
        ASSERT_FALSE(result.issues.empty());
        EXPECT_EQ(result.issues.front().line, 14u);
        // At most one entity's worth of text per allowed expansion got through.
        EXPECT_LE(result.tree.size(), 20 + 30 * CxmlParser::kEntityExpansionLimit);
    }
}

TEST(CxmlParserSafetyTest, CharacterDataBeyondTheCapIsDroppedWithOneError)
{
    // Several chunks (an entity splits the text) so the cap is met mid-way.
    const ParseResult result = parseBytes("<A>\n<B>abcdef&amp;ghijkl&amp;mnop</B><C>short</C>\n</A>", 10);
    // Of the text in B the first ten characters fit: "abcdef" makes 6, the ampersand 7 and "ghi"
    // 10. The rest of that chunk and the chunks after it are dropped under the same single error.
    // C starts its own count, so "short" is kept whole.
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errors, 1);
    ASSERT_EQ(result.issues.size(), 1u);
    EXPECT_EQ(result.issues.front().line, 2u);
    EXPECT_EQ(toUtf8(result.tree), "A(B\"abcdef&ghi\" C\"short\")");
}

TEST(CxmlParserSafetyTest, TextOfTheWholeDocumentStopsAtTheExpansionBudget)
{
    // 16 characters of text fit, in two elements; each later element's text
    // is cut, one error each.
    CxmlParser parser;
    // The budget counts bytes of stored text. Multiplying by sizeof(wchar_t) keeps the test at 16
    // characters whether a wide character takes two bytes or four.
    parser.setExpansionBudget(16 * sizeof(wchar_t));
    CxmlDocument document;
    const std::string xml = "<A>\n<B>abcdefgh</B>\n<C>ijklmnop</C>\n<D>qrst</D>\n<E>uv</E>\n</A>";
    EXPECT_FALSE(parser.parseBuffer(xml.data(), xml.size(), &document));
    // B and C take 8 characters each and use up the budget exactly, which is no error yet. The
    // line breaks between the elements must cost nothing, or C would already be cut. D and E find
    // nothing left and report once each.
    EXPECT_EQ(parser.getErrorCount(), 2);
    ASSERT_EQ(parser.getIssues().size(), 2u);
    EXPECT_EQ(parser.getIssues()[0].line, 4u);
    EXPECT_NE(parser.getIssues()[0].message.find(L"'D'"), std::wstring::npos);
    EXPECT_EQ(parser.getIssues()[1].line, 5u);
    EXPECT_NE(parser.getIssues()[1].message.find(L"budget"), std::wstring::npos);
    EXPECT_EQ(toUtf8(describe(document.getRoot())), "A(B\"abcdefgh\" C\"ijklmnop\" D E)");
}

TEST(CxmlParserSafetyTest, EachDocumentHasTheWholeBudget)
{
    CxmlParser parser;
    parser.setExpansionBudget(8 * sizeof(wchar_t));
    const std::string xml = "<A>abcdefgh</A>";
    // The document uses the whole budget in every round. If the amount used carried over, the
    // second round would have nothing left and would fail.
    for (int round = 0; round < 3; ++round) {
        CxmlDocument document;
        EXPECT_TRUE(parser.parseBuffer(xml.data(), xml.size(), &document));
        EXPECT_EQ(parser.getExpansionUsed(), 8 * sizeof(wchar_t));
    }
}

// Builds a chain of elements with one child each: nested(2) gives "<a><a></a></a>".
std::string nested(std::size_t levels)
{
    std::string xml;
    for (std::size_t level = 0; level < levels; ++level) {
        xml += "<a>";
    }
    for (std::size_t level = 0; level < levels; ++level) {
        xml += "</a>";
    }
    return xml;
}

// Follows the first child at every level, which measures the full depth because nested makes no
// siblings. It is a loop and not a recursion, so depth costs no stack. It relies on getChild(0)
// giving null for an element without children.
std::size_t depthOf(const CxmlElement* element)
{
    std::size_t depth = 0;
    for (; element != nullptr; element = element->getChild(0)) {
        ++depth;
    }
    return depth;
}

TEST(CxmlParserSafetyTest, NestingDeeperThanTheLimitIsOneErrorAndLeftOut)
{
    struct DepthCase {
        std::size_t maxDepth;
        std::size_t levels;
        int errors;
        std::size_t kept;
    };
    const std::size_t kDefault = CxmlParser::kDefaultMaxDepth;
    // The first two rows stand on either side of the default limit. In the last row levels 4 and 5
    // are both left out, yet one error is counted for the whole part below the limit, as in the
    // row with 200000 levels.
    const DepthCase cases[] = {
        {kDefault, kDefault, 0, kDefault},
        {kDefault, kDefault + 1, 1, kDefault},
        {kDefault, 200000, 1, kDefault},
        {3, 5, 1, 3},
    };
    for (const DepthCase& depthCase : cases) {
        CxmlParser parser;
        parser.setMaxDepth(depthCase.maxDepth);
        CxmlDocument document;
        const std::string xml = nested(depthCase.levels);
        // The parse has to succeed exactly when the row expects no error, so the return value and
        // the error count can't disagree.
        EXPECT_EQ(parser.parseBuffer(xml.data(), xml.size(), &document), depthCase.errors == 0) << depthCase.levels;
        EXPECT_EQ(parser.getErrorCount(), depthCase.errors) << depthCase.levels;
        EXPECT_EQ(depthOf(document.getRoot()), depthCase.kept) << depthCase.levels;
    }
}

// Each character reference reaches the element as a chunk of its own; an
// append that rescanned the text so far would take many minutes here.
TEST(CxmlParserSafetyTest, TextOfMillionsOfCharacterReferencesIsReadWhole)
{
    constexpr std::size_t kReferences = 1200000;
    std::string xml = "<A>";
    // Every reference has five characters and the surrounding tags have seven, so this reservation
    // covers the whole string and the loop never has to reallocate it.
    xml.reserve(kReferences * 5 + 8);
    for (std::size_t index = 0; index < kReferences; ++index) {
        xml += "&#65;";
    }
    xml += "</A>";
    CxmlParser parser;
    CxmlDocument document;
    ASSERT_TRUE(parser.parseBuffer(xml.data(), xml.size(), &document));
    ASSERT_NE(document.getRoot(), nullptr);
    // Comparing with a string of the full length catches a lost, doubled or altered character
    // anywhere in the text.
    EXPECT_EQ(document.getRoot()->getText(), std::wstring(kReferences, L'A'));
}

TEST(CxmlParserSafetyTest, ManyPredefinedEntitiesAreNotExpansions)
{
    QByteArray xml("<A>");
    // Uses ten times the number of allowed expansions. If a built-in entity such as &amp; counted
    // as an expansion, the parse would stop after a tenth of them.
    for (unsigned i = 0; i < 10 * CxmlParser::kEntityExpansionLimit; ++i) {
        xml += "&amp;";
    }
    xml += "</A>";
    const ParseResult result = parseBytes(xml);
    EXPECT_TRUE(result.ok);
    // The described tree is the tag "A", two quotation marks and one ampersand per reference,
    // hence 1 + 2 + 10 times the limit.
    EXPECT_EQ(result.tree.size(), 1 + 2 + 10 * CxmlParser::kEntityExpansionLimit);
}

// ---------------------------------------------------------------------------
// Files, standard input and the document's state.

TEST(CxmlParserFileTest, ReadsFixtureFromPathWithNonAsciiCharacters)
{
    const QByteArray fixture = readFile(QStringLiteral(KVL_TEST_DATA_DIR "/scenexml/parser-sample.xml"));
    // Stops the test here when the test data isn't found, so that a missing fixture isn't mistaken
    // for a parser fault.
    ASSERT_FALSE(fixture.isEmpty());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows it. In one piece, \x9F and the "e" would be read as a single number.
    const QString folderPath = folder.filePath(QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                                                 "e \xE2\x82\xAC"));
    ASSERT_TRUE(QDir().mkpath(folderPath));
    const QString filePath = folderPath + QString::fromUtf8("/sz\xC3\xA8ne-\xE6\x97\xA5.xml");
    ASSERT_TRUE(writeFile(filePath, fixture));

    CxmlParser parser;
    CxmlDocument fromFile;
    ASSERT_TRUE(parser.parse(filePath.toStdWString(), &fromFile));
    EXPECT_EQ(toUtf8(describe(fromFile.getRoot())),
              toUtf8(L"SCENE[version=2,name=Gr\u00FC\u00DFe](ITEM[i=1,label=first]\"alpha beta\" "
                     L"ITEM[i=2,empty=] GROUP(LEAF))"));

    CxmlDocument fromMemory;
    ASSERT_TRUE(parser.parseBuffer(fixture.constData(), static_cast<std::size_t>(fixture.size()), &fromMemory));
    // Reading from a path and reading from memory have to agree, so the file reader can't add,
    // lose or recode anything.
    EXPECT_EQ(describe(fromMemory.getRoot()), describe(fromFile.getRoot()));
}

// A file far larger than one block of the reader is streamed in pieces; the
// tree must not depend on where the pieces are cut.
TEST(CxmlParserFileTest, LargeFileReadsAsTheSameBytesFromMemory)
{
    QByteArray xml("<ROOT>\n");
    // Every item carries its own number, so a lost, doubled or swapped stretch would show. The
    // roughly 59 bytes per item add up to more than a megabyte, and the entity and the multi-byte
    // characters give the reader many places where a cut could do harm.
    for (int i = 0; i < 20000; ++i) {
        xml += "<ITEM i=\"" + QByteArray::number(i) + "\" label=\"K\xC3\xA4se &amp; \xF0\x9F\x98\x80\">text "
               + QByteArray::number(i) + "</ITEM>\n";
    }
    xml += "</ROOT>\n";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString filePath = folder.filePath("large.xml");
    ASSERT_TRUE(writeFile(filePath, xml));

    CxmlParser parser;
    CxmlDocument fromFile;
    ASSERT_TRUE(parser.parse(filePath.toStdWString(), &fromFile));
    CxmlDocument fromMemory;
    ASSERT_TRUE(parser.parseBuffer(xml.constData(), static_cast<std::size_t>(xml.size()), &fromMemory));
    ASSERT_NE(fromFile.getRoot(), nullptr);
    EXPECT_EQ(fromFile.getRoot()->getChildCount(), 20000);
    EXPECT_EQ(describe(fromFile.getRoot()), describe(fromMemory.getRoot()));
    // Index 19999 is the last item and index 1 the label, the second attribute in document order.
    // Its value shows the entity and both special characters intact at the far end of the file.
    EXPECT_EQ(fromFile.getRoot()->getChild(19999)->getAttribute(1)->getValue(), L"K\u00E4se & \U0001F600");
}

TEST(CxmlParserFileTest, ReadsCompressedFileAsThePlainOne)
{
    const QString plainPath = QStringLiteral(KVL_TEST_DATA_DIR "/scenexml/parser-sample.xml");
    const QByteArray fixture = readFile(plainPath);
    ASSERT_FALSE(fixture.isEmpty());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString packedPath = folder.filePath("sample.xml.gz");
    ASSERT_TRUE(writeFile(packedPath, gzipMember(fixture)));

    CxmlParser parser;
    CxmlDocument fromPlain;
    CxmlDocument fromPacked;
    ASSERT_TRUE(parser.parse(plainPath.toStdWString(), &fromPlain));
    ASSERT_TRUE(parser.parse(packedPath.toStdWString(), &fromPacked));
    EXPECT_EQ(toUtf8(describe(fromPacked.getRoot())), toUtf8(describe(fromPlain.getRoot())));
}

TEST(CxmlParserFileTest, CutOffFixtureKeepsElementsReadSoFar)
{
    CxmlParser parser;
    CxmlDocument document;
    EXPECT_FALSE(
        parser.parse(QStringLiteral(KVL_TEST_DATA_DIR "/scenexml/parser-cut-off.xml").toStdWString(), &document));
    ASSERT_FALSE(parser.getIssues().empty());
    EXPECT_EQ(parser.getIssues().front().line, 6u);
    // The tree describes what was complete when the input ended: the root and two items. The root
    // is kept although its end tag is missing.
    EXPECT_EQ(toUtf8(describe(document.getRoot())), "SCENE(ITEM[i=1] ITEM[i=2])");
}

TEST(CxmlParserFileTest, MissingFileCountsOneErrorAndLeavesDocumentAlone)
{
    CxmlParser parser;
    CxmlDocument document;
    EXPECT_FALSE(parser.parse(L"/nonexistent/folder/n\u00F6ne.xml", &document));
    EXPECT_EQ(parser.getErrorCount(), 1);
    ASSERT_EQ(parser.getIssues().size(), 1u);
    EXPECT_EQ(parser.getIssues().front().line, 0u);
    // The message has to name the file, including its non-ASCII letter. Without a line number,
    // that name is the useful part of the report.
    EXPECT_NE(parser.getIssues().front().message.find(L"n\u00F6ne.xml"), std::wstring::npos);
    EXPECT_EQ(document.getRoot(), nullptr);
}

TEST(CxmlParserFileTest, ReadsStandardInput)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("stdin.xml");
    ASSERT_TRUE(writeFile(path, "<IN a=\"1\">x</IN>"));
    // Standard input belongs to the whole test process. A duplicate of the descriptor is kept so
    // that later tests find it as it was.
    const int saved = dup(STDIN_FILENO);
    const int input = open(QFile::encodeName(path).constData(), O_RDONLY);
    ASSERT_GE(saved, 0);
    ASSERT_GE(input, 0);
    ASSERT_EQ(dup2(input, STDIN_FILENO), STDIN_FILENO);
    // After dup2 descriptor 0 refers to the open file by itself, so the extra descriptor can be
    // closed before parsing.
    close(input);

    CxmlParser parser;
    CxmlDocument document;
    // The result is stored and judged only after standard input has been put back, so the restore
    // comes first even when the parse fails.
    const bool ok = parser.parseStandardInput(&document);
    dup2(saved, STDIN_FILENO);
    close(saved);
    EXPECT_TRUE(ok);
    EXPECT_EQ(toUtf8(describe(document.getRoot())), "IN[a=1]\"x\"");
}

TEST(CxmlParserDocumentTest, DocumentWithRootKeepsItAndGetsNothing)
{
    CxmlParser parser;
    CxmlDocument document;
    CxmlElement* oldRoot = new CxmlElement(L"OLD");
    // Once setRoot has accepted the element, the test leaves it to the document and doesn't delete
    // it.
    ASSERT_TRUE(document.setRoot(oldRoot));
    const QByteArray xml("<NEW><CHILD/>text</NEW>");
    // A document that already has a root isn't an error: the parse succeeds, and the new tree is
    // simply not attached.
    EXPECT_TRUE(parser.parseBuffer(xml.constData(), static_cast<std::size_t>(xml.size()), &document));
    EXPECT_EQ(document.getRoot(), oldRoot);
    EXPECT_EQ(toUtf8(describe(document.getRoot())), "OLD");
}

// A subclass that leaves out the subtree of every "SKIP" element and records
// the hooks it is given.
class SkippingParser : public CxmlParser {
public:
    // Grows over the life of the parser object. Nothing here clears it between parses, unlike the
    // parser's own error count and issue list.
    std::vector<std::uint64_t> errorLines;

protected:
    CxmlElement* buildElement(CxmlElement* read, CxmlElement* parent) override
    {
        // Returning null drops the element together with everything inside it. All other elements
        // go to the base class, which builds them as usual.
        if (read->getTag() == L"SKIP") {
            return nullptr;
        }
        return CxmlParser::buildElement(read, parent);
    }
    // Both error hooks append to the same list, so it shows the order in which errors came,
    // whatever their kind.
    void onError(std::uint64_t line, const std::wstring&) override { errorLines.push_back(line); }
    void onFatalError(std::uint64_t line, const std::wstring&) override { errorLines.push_back(line); }
};

TEST(CxmlParserDocumentTest, NullFromBuildElementLeavesOutSubtreeAndText)
{
    SkippingParser parser;
    CxmlDocument document;
    const QByteArray xml("<A>a<SKIP>lost<B>lost</B></SKIP>b<C/></A>");
    EXPECT_TRUE(parser.parseBuffer(xml.constData(), static_cast<std::size_t>(xml.size()), &document));
    // The text "a" before the skipped element and "b" after it join to "ab", while the text and
    // the child inside it leave no trace.
    EXPECT_EQ(toUtf8(describe(document.getRoot())), "A\"ab\"(C)");
}

TEST(CxmlParserDocumentTest, HooksReceiveErrorsAndEachParseStartsAfresh)
{
    SkippingParser parser;
    CxmlDocument broken;
    const QByteArray bad("<A>\n\n<B></C>");
    EXPECT_FALSE(parser.parseBuffer(bad.constData(), static_cast<std::size_t>(bad.size()), &broken));
    ASSERT_FALSE(parser.errorLines.empty());
    EXPECT_EQ(parser.errorLines.front(), 3u);

    CxmlDocument fine;
    const QByteArray good("<A/>");
    EXPECT_TRUE(parser.parseBuffer(good.constData(), static_cast<std::size_t>(good.size()), &fine));
    // The same parser object has just failed. A count of zero and an empty issue list show that
    // the second parse began with its state reset.
    EXPECT_EQ(parser.getErrorCount(), 0);
    EXPECT_TRUE(parser.getIssues().empty());
}

} // namespace
