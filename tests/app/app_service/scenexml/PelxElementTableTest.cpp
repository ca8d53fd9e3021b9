/*
 * Exercises three element classes, CpelxLocator, CpelxPosition and CpelxColor, through the
 * behaviour they share: defaults, typed accessors, reading, writing, child handling and copying.
 * Reading goes from a generic CxmlElement with text attributes through PelxTable::readAttributes
 * and a CxmlTranscoder into typed members. Writing goes through CxmlFormatter, which leaves out
 * attributes at their default. Typed children are also ordinary entries in the element's child
 * list, so many tests check both views after a change.
 */
#include <app_service/scenexml/CpelxColor.h>
#include <app_service/scenexml/CpelxLocator.h>
#include <app_service/scenexml/CpelxPosition.h>
#include <app_service/scenexml/CxmlFormatter.h>
#include <app_service/scenexml/CxmlTranscoder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

namespace {

// The element as the writer puts it in a file (narrow, no declaration).
std::string written(const CxmlElement& element)
{
    std::ostringstream stream;
    CxmlFormatter formatter(stream);
    formatter.writeElement(element);
    return stream.str();
}

// Builds a read element carrying the given attributes, as the parser does.
std::unique_ptr<CxmlElement> readElement(const std::wstring& tag,
                                         std::initializer_list<std::pair<std::wstring, std::wstring>> attributes)
{
    auto read = std::make_unique<CxmlElement>(tag);
    for (const auto& attribute : attributes) {
        read->addAttribute(attribute.first, attribute.second);
    }
    return read;
}

TEST(PelxElementTableTest, ConstructorsSetTagsAndDefaults)
{
    CpelxLocator locator;
    EXPECT_EQ(locator.getTag(), L"L");
    EXPECT_EQ(locator.getI(), 0);
    EXPECT_EQ(locator.getN(), L"");
    EXPECT_EQ(locator.getU(), 3);
    EXPECT_FALSE(locator.getA());
    EXPECT_FALSE(locator.getD());
    EXPECT_EQ(locator.getS(), 0.0);
    EXPECT_EQ(locator.getVCount(), 0u);
    EXPECT_EQ(locator.getPositionCount(), 0u);
    EXPECT_EQ(locator.getColor(), nullptr);
    EXPECT_TRUE(locator.attributesAtDefaults());
    // An element with all attributes at their defaults is still not a default element. That is why
    // an untouched locator is written as <L/> rather than skipped.
    EXPECT_FALSE(locator.isDefault());

    CpelxPosition position;
    EXPECT_EQ(position.getTag(), L"P");
    EXPECT_EQ(position.getT(), 0u);
    EXPECT_EQ(position.getX(), 0.0);
    EXPECT_EQ(position.getCsys(), L"");

    CpelxColor color;
    EXPECT_EQ(color.getTag(), L"C");
    EXPECT_EQ(color.getR(), 0);
}

TEST(PelxElementTableTest, DefaultsAreLeftOutWhenWritten)
{
    EXPECT_EQ(written(CpelxLocator()), "<L/>\n");
    EXPECT_EQ(written(CpelxPosition()), "<P/>\n");
    EXPECT_EQ(written(CpelxColor()), "<C/>\n");
}

TEST(PelxElementTableTest, WritesOwnAttributesInVocabularyOrderThenChildren)
{
    CpelxLocator locator;
    // The setters run in a different order from the expected output, which follows the class's own
    // sequence i, n, u, a, s, v. The untouched d is left out, and v is written as "1 2 3" without
    // collapsing the run to 1-3.
    locator.setS(0.5);
    locator.setU(2);
    locator.setI(7);
    locator.setN(L"a&b");
    locator.setA(true);
    locator.addV(1);
    locator.addV(2);
    locator.addV(3);
    locator.addPosition()->setZ(-1.25);
    CpelxColor* color = locator.addColor();
    color->setR(255);
    color->setB(9);
    EXPECT_EQ(written(locator), "<L i=\"7\" n=\"a&amp;b\" u=\"k\" a=\"1\" s=\"0.5\" v=\"1 2 3\">\n"
                                "<P z=\"-1.25\"/>\n"
                                "<C r=\"255\" b=\"9\"/>\n"
                                "</L>\n");
}

TEST(PelxElementTableTest, RealsCompareExactlyWithTheirDefault)
{
    CpelxPosition position;
    // Negative zero equals the default 0.0, so x is left out and its sign is lost. NaN equals
    // nothing, not even itself, so y is written.
    position.setX(-0.0);
    position.setY(std::numeric_limits<double>::quiet_NaN());
    position.setT(4294967295u);
    EXPECT_EQ(written(position), "<P t=\"4294967295\" y=\"nan\"/>\n");
    EXPECT_FALSE(position.attributesAtDefaults());
}

TEST(PelxElementTableTest, EnumerationAccessors)
{
    EXPECT_EQ(CpelxLocator::parseUAttribute(L"n"), 1);
    EXPECT_EQ(CpelxLocator::parseUAttribute(L"a"), 4);
    // Matching is case-sensitive, and an unknown letter falls back to the default 3.
    EXPECT_EQ(CpelxLocator::parseUAttribute(L"K"), 3);
    EXPECT_EQ(CpelxLocator::formatUAttribute(2), L"k");
    EXPECT_EQ(CpelxLocator::formatUAttribute(5), L"");
    // A number outside the list that differs from the default is written empty.
    CpelxLocator locator;
    locator.setU(9);
    EXPECT_EQ(written(locator), "<L u=\"\"/>\n");
}

TEST(PelxElementTableTest, BuilderRowConvertsKnownAttributesAndKeepsTheRest)
{
    CxmlTranscoder transcoder;
    CpelxLocator locator;
    // Present before reading, so the expected 9, 3, 4, 5, 7 shows that a list attribute is
    // appended to and not replaced.
    locator.addV(9);
    const std::unique_ptr<CxmlElement> read = readElement(L"L", {{L"zz", L"first"},
                                                                 {L"i", L"12.7"},
                                                                 {L"n", L" spaced "},
                                                                 {L"u", L"a"},
                                                                 {L"a", L"2"},
                                                                 {L"d", L"true"},
                                                                 {L"s", L"1e3"},
                                                                 {L"v", L"3-5 7"},
                                                                 {L"I", L"case"}});
    // Values follow the transcoder's lenient rules: "12.7" becomes 12, "2" is true, and "true" is
    // false because it has no digits. Names are case-sensitive, so "I" is not taken for i; it
    // stays as a generic attribute after "zz", in reading order.
    PelxTable::readAttributes(locator, *read, transcoder);
    EXPECT_EQ(locator.getI(), 12);
    EXPECT_EQ(locator.getN(), L" spaced ");
    EXPECT_EQ(locator.getU(), 4);
    EXPECT_TRUE(locator.getA());
    EXPECT_FALSE(locator.getD());
    EXPECT_EQ(locator.getS(), 1000.0);
    EXPECT_EQ(locator.getVList(), std::vector<int>({9, 3, 4, 5, 7}));
    ASSERT_EQ(locator.getAttributeCount(), 2);
    EXPECT_EQ(locator.getAttribute(0)->getName(), L"zz");
    EXPECT_EQ(locator.getAttribute(1)->getName(), L"I");
    EXPECT_EQ(locator.getAttribute(1)->getValue(), L"case");
}

TEST(PelxElementTableTest, BytesKeepTheLowBitsAndUnsignedRefuseNegativeNumbers)
{
    CxmlTranscoder transcoder;
    CpelxColor color;
    // Bytes wrap without a refusal being counted: 300 keeps 44, -1 becomes 255, and text without
    // digits gives 0.
    PelxTable::readAttributes(color, *readElement(L"C", {{L"r", L"300"}, {L"g", L"-1"}, {L"b", L"abc"}}), transcoder);
    EXPECT_EQ(color.getR(), 44);
    EXPECT_EQ(color.getG(), 255);
    EXPECT_EQ(color.getB(), 0);
    EXPECT_EQ(transcoder.getRefusalCount(), 0u);
    CpelxPosition position;
    EXPECT_TRUE(position.readAttribute(L"t", L"12", transcoder));
    // The return value tells whether the name is known, not whether the value was accepted. A
    // negative number for the unsigned t therefore returns true, leaves the 12 in place and raises
    // the refusal count.
    EXPECT_TRUE(position.readAttribute(L"t", L"-1", transcoder));
    EXPECT_FALSE(position.readAttribute(L"w", L"1", transcoder));
    EXPECT_EQ(position.getT(), 12u);
    EXPECT_EQ(transcoder.getRefusalCount(), 1u);
}

TEST(PelxElementTableTest, IntegerListAccessors)
{
    CpelxLocator locator;
    locator.addV(4);
    locator.addV(5);
    EXPECT_EQ(locator.getVCount(), 2u);
    EXPECT_EQ(locator.getV(1), 5);
    // Reading past the end gives 0, and setV beyond the end below is ignored instead of growing
    // the list.
    EXPECT_EQ(locator.getV(2), 0);
    locator.setV(0, 8);
    locator.setV(7, 1);
    EXPECT_EQ(locator.getVList(), std::vector<int>({8, 5}));
    locator.clearV();
    EXPECT_EQ(locator.getVCount(), 0u);
}

TEST(PelxElementTableTest, ListAdderRemoverAndClear)
{
    CpelxLocator locator;
    CpelxPosition* first = locator.addPosition();
    CpelxPosition* second = locator.addPosition();
    // A child that is not a position, so it counts in getChildCount but not in getPositionCount,
    // and clearPosition must leave it alone.
    locator.addChild(L"OTHER");
    EXPECT_EQ(locator.getPositionCount(), 2u);
    EXPECT_EQ(locator.getChildCount(), 3);
    EXPECT_EQ(locator.getPosition(0), first);
    EXPECT_EQ(locator.getPosition(2), nullptr);
    locator.removePosition(5);
    EXPECT_EQ(locator.getPositionCount(), 2u);
    locator.removePosition(0);
    EXPECT_EQ(locator.getPosition(0), second);
    // Removing a position also takes it out of the general child list, so the second one moves up
    // to index 0 there as well.
    EXPECT_EQ(locator.getChild(0), second);
    locator.clearPosition();
    EXPECT_EQ(locator.getPositionCount(), 0u);
    ASSERT_EQ(locator.getChildCount(), 1);
    EXPECT_EQ(locator.getChild(0)->getTag(), L"OTHER");
}

TEST(PelxElementTableTest, SecondSingleChildIsWrittenButNotTyped)
{
    CpelxLocator locator;
    CpelxColor* first = locator.addColor();
    // A second colour joins the child list and is written, but getColor keeps returning the first.
    CpelxColor* second = locator.addColor();
    second->setG(3);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(locator.getColor(), first);
    EXPECT_EQ(locator.getChildCount(), 2);
    EXPECT_EQ(written(locator), "<L>\n<C/>\n<C g=\"3\"/>\n</L>\n");
    locator.removeColor();
    // The remaining colour does not move up into the typed slot, so the second removeColor finds
    // nothing to remove and the child count stays at 1.
    EXPECT_EQ(locator.getColor(), nullptr);
    EXPECT_EQ(locator.getChildCount(), 1);
    locator.removeColor();
    EXPECT_EQ(locator.getChildCount(), 1);
}

TEST(PelxElementTableTest, RemoveChildMakesTypedMembersForgetTheChild)
{
    CpelxLocator locator;
    // removeChild detaches an element without deleting it and leaves ownership with the caller,
    // which these pointers take on. The typed accessors must drop their reference too, or they
    // would point to freed memory once the pointers go out of scope.
    std::unique_ptr<CxmlElement> position(locator.addPosition());
    std::unique_ptr<CxmlElement> color(locator.addColor());
    ASSERT_TRUE(locator.removeChild(position.get()));
    ASSERT_TRUE(locator.removeChild(color.get()));
    EXPECT_EQ(locator.getPositionCount(), 0u);
    EXPECT_EQ(locator.getColor(), nullptr);
    EXPECT_EQ(locator.getChildCount(), 0);
}

TEST(PelxElementTableTest, CopyFromCopiesAttributesAndResizesChildren)
{
    CpelxLocator source;
    source.setI(3);
    source.setN(L"name");
    source.setU(1);
    source.setD(true);
    source.addV(6);
    source.addPosition()->setX(1.0);
    CpelxPosition* secondSource = source.addPosition();
    secondSource->setCsys(L"local");
    secondSource->setT(2);
    source.addColor()->setG(200);

    CpelxLocator target;
    // Differs from the source, where a is at its default, so the copy has to reset members as well
    // as set them.
    target.setA(true);
    // One position more than the source has, so copying must also drop a surplus element.
    for (int index = 0; index < 3; ++index) {
        target.addPosition()->setZ(index + 1.0);
    }
    EXPECT_TRUE(target.copyFrom(source));
    EXPECT_EQ(target.getPositionCount(), 2u);
    EXPECT_EQ(target.getChildCount(), 3);
    ASSERT_NE(target.getColor(), nullptr);
    // The colour is copied into an element of the target's own; sharing the source's pointer would
    // give it two owners.
    EXPECT_NE(target.getColor(), source.getColor());
    EXPECT_EQ(written(target), written(source));

    // Copying a source without a colour keeps the target's own colour.
    CpelxLocator plain;
    // Lists and single children differ here: an empty position list empties the target's, while a
    // missing colour leaves the existing one with its g of 200. The plain attributes do return to
    // their defaults.
    EXPECT_TRUE(target.copyFrom(plain));
    EXPECT_EQ(target.getPositionCount(), 0u);
    ASSERT_NE(target.getColor(), nullptr);
    EXPECT_EQ(target.getColor()->getG(), 200);
    EXPECT_TRUE(target.attributesAtDefaults());
}

} // namespace
