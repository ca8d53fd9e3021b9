/*
 * Builds small element trees and single attributes, writes them through CxmlFormatter and compares
 * the resulting text in full. Narrow streams are expected to hold UTF-8 with one element per line,
 * wide ones a UTF-16 declaration and tab indentation. The helpers at the top create the stream and
 * formatter and return the text, so a test supplies a document or a callback that makes the write
 * call. Escaping and integer lists run as parameterised tables, while doubles are held against
 * printf's output. The remaining tests cover how the formatter treats the stream's buffering,
 * notation flags, locale and precision.
 */
#include <app_service/scenexml/CpelxPosition.h>
#include <app_service/scenexml/CxmlDocument.h>
#include <app_service/scenexml/CxmlElement.h>
#include <app_service/scenexml/CxmlFormatter.h>

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kNarrowDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Reports itself as default whatever it holds, so even an instance with children must be left out
// by the writer.
class DefaultElement : public CxmlElement {
public:
    DefaultElement() : CxmlElement(L"DEF") {}
    bool isDefault() const override { return true; }
};

std::string writeNarrow(const CxmlDocument& document)
{
    std::ostringstream stream;
    CxmlFormatter formatter(stream);
    formatter.write(document);
    return stream.str();
}

std::wstring writeWide(const CxmlDocument& document)
{
    std::wostringstream stream;
    // Goes through the document's stream operator instead of a CxmlFormatter, so that entry point
    // is covered as well.
    stream << document;
    return stream.str();
}

std::string writeNarrowAttributes(const std::function<void(CxmlFormatter&)>& write)
{
    std::ostringstream stream;
    CxmlFormatter formatter(stream);
    write(formatter);
    // The formatter is still alive here, so the text is complete only because each write call
    // hands its output to the stream before returning.
    return stream.str();
}

// ROOT (generic attribute, text, children) > A (text only), B > C (empty),
// and a left-out default element.
void buildTree(CxmlDocument& document)
{
    CxmlElement* root = document.createRoot(L"ROOT");
    root->addAttribute(L"name", L"K\u00e4se \u20ac");
    root->setText(L"intro");
    root->addChild(L"A")->setText(L"x < y & z");
    // HIDDEN is an ordinary element; it must vanish because its parent is skipped, not because of
    // its own state.
    root->addChild(new DefaultElement())->addChild(L"HIDDEN");
    root->addChild(L"B")->addChild(L"C");
}

TEST(CxmlFormatterTest, DocumentWithoutRootIsTheDeclarationOnly)
{
    CxmlDocument document;
    EXPECT_EQ(writeNarrow(document), kNarrowDeclaration);
    // A document type name alone gives no DOCTYPE line, since that line also needs the root's tag.
    CxmlDocument named(L"scene");
    EXPECT_EQ(writeNarrow(named), kNarrowDeclaration);
}

TEST(CxmlFormatterTest, DefaultRootIsLeftOutWithItsSubtree)
{
    CxmlDocument document;
    auto* root = new DefaultElement();
    root->addChild(L"CHILD");
    // The root comes from new and is not deleted here, so the document is expected to take it
    // over.
    ASSERT_TRUE(document.setRoot(root));
    EXPECT_EQ(writeNarrow(document), kNarrowDeclaration);
}

TEST(CxmlFormatterTest, AnElementWhoseChildrenAreAllLeftOutIsWrittenEmpty)
{
    CxmlDocument document;
    CxmlElement* root = document.createRoot(L"ROOT");
    root->addChild(new DefaultElement());
    // Whether the short form is used depends on the children that get written, not on the child
    // count: one skipped child still gives <ROOT/>. With text added, the closing tag stays on the
    // same line as if there were no child.
    EXPECT_EQ(writeNarrow(document), kNarrowDeclaration + "<ROOT/>\n");
    root->setText(L"t");
    EXPECT_EQ(writeNarrow(document), kNarrowDeclaration + "<ROOT>t</ROOT>\n");
}

TEST(CxmlFormatterTest, NamedDocumentTypeWritesADoctypeLine)
{
    CxmlDocument document(L"scene");
    document.createRoot(L"ROOT");
    // The DOCTYPE takes its name from the root tag and its file from the document type, so ROOT
    // and "scene" give ROOT and scene.dtd. The declaration loses standalone="yes" in this form.
    EXPECT_EQ(writeNarrow(document),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ROOT SYSTEM \"scene.dtd\">\n<ROOT/>\n");
}

TEST(CxmlFormatterTest, NarrowWriterWritesOneElementPerLineAsUtf8)
{
    CxmlDocument document;
    buildTree(document);
    // Text shares a line with its tags when the element has no written children, as in A; in ROOT,
    // which has some, the text gets a line of its own.
    EXPECT_EQ(writeNarrow(document), kNarrowDeclaration
                                         + "<ROOT name=\"K\xC3\xA4se \xE2\x82\xAC\">\n"
                                           "intro\n"
                                           "<A>x &lt; y &amp; z</A>\n"
                                           "<B>\n"
                                           "<C/>\n"
                                           "</B>\n"
                                           "</ROOT>\n");
}

TEST(CxmlFormatterTest, WideWriterIndentsWithTabsAndNamesUtf16)
{
    CxmlDocument document;
    buildTree(document);
    // One tab is written per level below the root, so C at depth two gets two. ROOT's own text is
    // not indented, as added tabs would become part of it.
    EXPECT_EQ(writeWide(document), L"<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\"?>\n"
                                   L"<ROOT name=\"K\u00e4se \u20ac\">\n"
                                   L"intro\n"
                                   L"\t<A>x &lt; y &amp; z</A>\n"
                                   L"\t<B>\n"
                                   L"\t\t<C/>\n"
                                   L"\t</B>\n"
                                   L"</ROOT>\n");
}

TEST(CxmlFormatterTest, NarrowAndWideWritersGiveTheSameContent)
{
    CxmlDocument document;
    buildTree(document);
    // U+1F600 lies beyond the basic plane: it takes two units where wchar_t is 16 bits wide, one
    // where it is 32, and four bytes in UTF-8. Both writers must still produce the same character.
    document.getRoot()->addChild(L"D")->addAttribute(L"s", L"\U0001F600 \u00df");
    std::wstring wide = writeWide(document);
    // Erasing every tab removes just the indentation, because no value or text in this tree
    // contains one.
    wide.erase(std::remove(wide.begin(), wide.end(), L'\t'), wide.end());
    const std::wstring narrow = QString::fromUtf8(QByteArray::fromStdString(writeNarrow(document))).toStdWString();
    EXPECT_EQ(QString::fromStdWString(wide).replace("UTF-16", "UTF-8").toStdWString(), narrow);
}

struct EscapeCase {
    std::wstring value;
    std::string written;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of EscapeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const EscapeCase& testCase, std::ostream* out)
{
    *out << testing::PrintToString(testCase.value);
}

class AttributeEscapeTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(AttributeEscapeTest, EscapesWhatWouldNotReadBack)
{
    const std::string written =
        writeNarrowAttributes([](CxmlFormatter& formatter) { formatter.writeAttribute(L"a", GetParam().value); });
    EXPECT_EQ(written, " a=\"" + GetParam().written + "\"");
}

// Tab, line feed and carriage return become character references, because an XML parser turns the
// literal characters into spaces inside an attribute value. Characters XML 1.0 does not allow are
// dropped: 0x01, 0x1F and NUL in one case, the noncharacter 0xFFFE and a lone surrogate in
// another. The NUL is appended as a string of its own, since building from a plain literal would
// stop at it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttributeEscapeTest,
    testing::Values(EscapeCase{L"say \"hi\"", "say &quot;hi&quot;"}, EscapeCase{L"a<b>c", "a&lt;b&gt;c"},
                    EscapeCase{L"R&D", "R&amp;D"},
                    // A literal "&amp;" is text, not an entity: it must read back unchanged.
                    EscapeCase{L"&amp;", "&amp;amp;"}, EscapeCase{L"it's", "it's"},
                    EscapeCase{L"a\tb\nc\rd", "a&#9;b&#10;c&#13;d"},
                    EscapeCase{std::wstring(L"x\x01y\x1f", 4) + std::wstring(1, L'\0') + L"z", "xyz"},
                    EscapeCase{std::wstring(1, wchar_t(0xFFFE)) + std::wstring(1, wchar_t(0xD800)) + L"q", "q"},
                    EscapeCase{L"", ""}));

TEST(CxmlFormatterTest, ElementTextIsEscapedAndKeepsLineBreaks)
{
    // In element text a parser keeps tabs and line feeds, so they stay literal, but it turns a
    // carriage return into a line feed; only the reference &#13; survives reading. The 0x02 is
    // dropped as in attributes.
    EXPECT_EQ(CxmlFormatter::escapeText(L"a&b<c>d\n\te\rf\x02"), L"a&amp;b&lt;c&gt;d\n\te&#13;f");
}

// Holds the call rather than the value, because the argument's static type selects the
// writeAttribute overload and a common value type would lose it.
struct NumberCase {
    std::function<void(CxmlFormatter&)> write;
    std::string written;
};

TEST(CxmlFormatterTest, NumbersAreWrittenInClassicNotation)
{
    // The literal types matter here. A wide literal converts to bool in preference to
    // std::wstring, so without a fitting overload "text" would come out as 1, and 4294967295u
    // passed as an int would come out as -1.
    const NumberCase cases[] = {
        {[](CxmlFormatter& f) { f.writeAttribute(L"v", 0.1); }, " v=\"0.10000000000000001\""},
        {[](CxmlFormatter& f) { f.writeAttribute(L"v", 0.5); }, " v=\"0.5\""},
        {[](CxmlFormatter& f) { f.writeAttribute(L"v", 1e300); }, " v=\"1.0000000000000001e+300\""},
        {[](CxmlFormatter& f) { f.writeAttribute(L"v", -2.0); }, " v=\"-2\""},
        {[](CxmlFormatter& f) { f.writeAttribute(L"v", std::numeric_limits<double>::quiet_NaN()); }, " v=\"nan\""},
        {[](CxmlFormatter& f) { f.writeAttribute(L"v", true); }, " v=\"1\""},
        {[](CxmlFormatter& f) { f.writeAttribute(L"v", false); }, " v=\"0\""},
        {[](CxmlFormatter& f) { f.writeAttribute(L"v", -12); }, " v=\"-12\""},
        {[](CxmlFormatter& f) { f.writeAttribute(L"v", 4294967295u); }, " v=\"4294967295\""},
        {[](CxmlFormatter& f) { f.writeAttribute(L"v", L"text"); }, " v=\"text\""},
    };
    for (const NumberCase& testCase : cases) {
        EXPECT_EQ(writeNarrowAttributes(testCase.write), testCase.written);
    }
}

// Doubles are written as printf's %.17g writes them in the C locale, the
// special values included, over both writers.
TEST(CxmlFormatterTest, DoublesAreWrittenAsSeventeenSignificantDigits)
{
    // The values sit on both sides of the switch to exponents: 1e16 still prints as
    // 10000000000000000, whereas 123456789012345678 becomes 1.2345678901234568e+17 and 1e-5 also
    // takes an exponent. Negative zero must keep its sign, and 5e-324 is the smallest subnormal.
    const double values[] = {0.0,
                             -0.0,
                             1.0 / 3.0,
                             -123.456789,
                             1e16,
                             123456789012345678.0,
                             1e-5,
                             5e-324,
                             std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN()};
    for (double value : values) {
        // The longest %.17g result has 24 characters, as in -2.2250738585072014e-308, so with the
        // name, quotes and terminator 30 of the 64 bytes are used.
        char expected[64];
        std::snprintf(expected, sizeof expected, " v=\"%.17g\"", value);
        EXPECT_EQ(writeNarrowAttributes([value](CxmlFormatter& f) { f.writeAttribute(L"v", value); }), expected);
        std::wostringstream wide;
        CxmlFormatter(wide).writeAttribute(L"v", value);
        EXPECT_EQ(QString::fromStdWString(wide.str()).toStdString(), expected);
    }
}

// The same over many values of every magnitude (fixed seed), since doubles
// are formatted by a path of their own for most magnitudes.
TEST(CxmlFormatterTest, RandomDoublesAreWrittenAsPrintfWritesThem)
{
    std::mt19937_64 engine(20261219u);
    std::ostringstream stream;
    std::string expected;
    CxmlFormatter formatter(stream);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = engine();
        // The upper 53 bits form an integer that a double holds exactly, and the scale runs from
        // 2^-130 to 2^29. Nonzero magnitudes therefore lie between about 7e-40 and 5e24.
        double value = std::ldexp(static_cast<double>(bits >> 11), static_cast<int>(bits % 160) - 130);
        if (i % 3 == 0) {
            value = std::round(value * 1e6) / 1e6; // the short decimals real files hold
        }
        // Bit 10 is not among the 53 mantissa bits, so the sign does not follow from the digits.
        // Tiny values rounded to 0 above also give -0 here.
        value = (bits & 1024) != 0 ? -value : value;
        char text[64];
        std::snprintf(text, sizeof text, " v=\"%.17g\"", value);
        expected += text;
        formatter.writeAttribute(L"v", value);
    }
    // One formatter has written all 200000 attributes by now, so a single comparison also covers
    // state carried from one call to the next.
    EXPECT_EQ(stream.str(), expected);
}

TEST(CxmlFormatterTest, StreamFloatNotationIsStillFollowed)
{
    std::ostringstream stream;
    stream << std::scientific;
    CxmlFormatter(stream).writeAttribute(L"d", 0.5);
    // Under std::scientific the precision of 17 counts digits after the point, which makes 18
    // significant digits, as with printf's %.17e.
    EXPECT_EQ(stream.str(), " d=\"5.00000000000000000e-01\"");
}

// Output is buffered inside the formatter, but every call has reached the
// stream when it returns, also across many buffer hand-overs.
TEST(CxmlFormatterTest, EveryCallHasReachedTheStreamWhenItReturns)
{
    std::ostringstream stream;
    CxmlFormatter formatter(stream);
    formatter.writeAttribute(L"a", 1);
    // Checked while the formatter is still in scope, so output held back until its destructor
    // would fail here.
    EXPECT_EQ(stream.str(), " a=\"1\"");

    CxmlDocument document;
    CxmlElement* root = document.createRoot(L"ROOT");
    std::string expected = kNarrowDeclaration + "<ROOT>\n";
    std::wstring expectedWide = L"<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\"?>\n<ROOT>\n";
    // The items add up to roughly 400 KB of narrow output. The three-byte euro sign in each one
    // gives a multi-byte character many chances to meet the end of a buffer.
    for (int i = 0; i < 20000; ++i) {
        root->addChild(L"ITEM")->addAttribute(L"n", L"\u20ac" + std::to_wstring(i));
        expected += "<ITEM n=\"\xE2\x82\xAC" + std::to_string(i) + "\"/>\n";
        expectedWide += L"\t<ITEM n=\"\u20ac" + std::to_wstring(i) + L"\"/>\n";
    }
    expected += "</ROOT>\n";
    expectedWide += L"</ROOT>\n";
    std::ostringstream narrow;
    CxmlFormatter(narrow).write(document);
    EXPECT_EQ(narrow.str(), expected);
    std::wostringstream wide;
    wide << document;
    EXPECT_EQ(wide.str(), expectedWide);
}

// A stream locale with a decimal comma and digit grouping must not leak into
// the file.
struct CommaNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(CxmlFormatterTest, StreamLocaleAndPrecisionDoNotChangeTheOutput)
{
    std::ostringstream stream;
    // The locale takes ownership of the facet, so the bare new needs no matching delete.
    stream.imbue(std::locale(std::locale::classic(), new CommaNumbers));
    // With this precision and locale a plain stream insertion would turn 1234.5 into 1,23e+03.
    stream.precision(3);
    {
        // The inner block ends the formatter's life before the stream is examined, so the
        // precision of 3 is checked after anything its destructor may restore.
        CxmlFormatter formatter(stream);
        formatter.writeAttribute(L"d", 1234.5);
        formatter.writeAttribute(L"i", 1234567);
    }
    EXPECT_EQ(stream.str(), " d=\"1234.5\" i=\"1234567\"");
    EXPECT_EQ(stream.precision(), 3);
}

struct ListCase {
    std::vector<int> values;
    bool collapseRuns;
    std::wstring text;
};

void PrintTo(const ListCase& testCase, std::ostream* out)
{
    *out << testing::PrintToString(testCase.values) << (testCase.collapseRuns ? " collapsed" : "");
}

class IntegerListWriteTest : public testing::TestWithParam<ListCase> {};

TEST_P(IntegerListWriteTest, WritesValuesAndCollapsedRuns)
{
    EXPECT_EQ(CxmlFormatter::formatIntegerList(GetParam().values, GetParam().collapseRuns), GetParam().text);
}

// A run is collapsed from three consecutive ascending values on: 4 5 stays, 4 5 6 becomes 4-6.
// Zero never starts a run, which matches readIntegerList, where "0-3" yields just 0 and 3.
// Descending values and repeats are written singly, and negative numbers appear as their unsigned
// 32-bit value, so -1 gives 4294967295.
INSTANTIATE_TEST_SUITE_P(Cases, IntegerListWriteTest,
                         testing::Values(ListCase{{}, true, L""}, ListCase{{4, 5}, true, L"4 5"},
                                         ListCase{{4, 5, 6}, true, L"4-6"},
                                         ListCase{{1, 2, 3, 5, 7, 8}, true, L"1-3 5 7 8"},
                                         ListCase{{1, 2, 3, 5, 7, 8}, false, L"1 2 3 5 7 8"},
                                         ListCase{{0, 1, 2, 3}, true, L"0 1-3"}, ListCase{{3, 2, 1}, true, L"3 2 1"},
                                         ListCase{{5, 5, 6}, true, L"5 5 6"},
                                         ListCase{{-1, 0}, false, L"4294967295 0"}));

TEST(CxmlFormatterTest, GenericAttributesFollowTheClassesOwn)
{
    CxmlDocument document;
    auto* position = new CpelxPosition();
    position->setX(1.5);
    position->setCsys(L"w");
    // Added in reverse alphabetical order, so the expected text shows that generic attributes keep
    // insertion order and come after x and csys.
    position->addAttribute(L"zz", L"1");
    position->addAttribute(L"aa", L"2");
    ASSERT_TRUE(document.setRoot(position));
    EXPECT_EQ(writeNarrow(document), kNarrowDeclaration + "<P x=\"1.5\" csys=\"w\" zz=\"1\" aa=\"2\"/>\n");
}

} // namespace
