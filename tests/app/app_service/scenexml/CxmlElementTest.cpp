/*
 * Exercises the element tree that holds parsed XML: who owns its nodes, how it stores attributes
 * and text, and how a reader's start tag becomes an element. A parent deletes the children it
 * accepted, removeChild hands one back to the caller, and a refused pointer changes nothing. Text
 * arrives in pieces, either kept as it is or with its blanks normalised across the pieces. The
 * start tag tests work on UTF-16 views made of a pointer and a length, which are compared and
 * converted by character.
 */
#include <app_service/scenexml/CxmlAttribute.h>
#include <app_service/scenexml/CxmlElement.h>
#include <app_service/scenexml/CxmlFormatter.h>
#include <app_service/scenexml/CxmlStartTag.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Records its own destruction, so ownership can be checked exactly.
class CountedElement : public CxmlElement {
public:
    // Keeps a reference to the list, so the list must outlive the elements; the tests declare it
    // before the block that holds the tree.
    CountedElement(const std::wstring& tag, std::vector<std::wstring>& destroyed)
        : CxmlElement(tag), destroyed(destroyed)
    {}
    // The tag can still be read here because the base class part is destroyed after this body has
    // run.
    ~CountedElement() override { destroyed.push_back(getTag()); }

private:
    std::vector<std::wstring>& destroyed;
};

TEST(CxmlElementTest, OwnsChildrenAndDeletesEachOnceInOrder)
{
    std::vector<std::wstring> destroyed;
    {
        CxmlElement root(L"ROOT");
        CxmlElement* first = root.addChild(new CountedElement(L"A", destroyed));
        first->addChild(new CountedElement(L"A1", destroyed));
        root.addChild(new CountedElement(L"B", destroyed));
        // Counts direct children only: A and B, but not A1 below A.
        EXPECT_EQ(root.getChildCount(), 2);
    }
    // A parent is reported before its own children, and its whole branch before the next sibling.
    EXPECT_EQ(destroyed, std::vector<std::wstring>({L"A", L"A1", L"B"}));
}

// Far deeper than any stack allows for recursion over the levels.
TEST(CxmlElementTest, TreeNestedAMillionLevelsIsWrittenAndDestroyed)
{
    constexpr std::size_t kLevels = 1000000;
    auto root = std::make_unique<CxmlElement>(L"a");
    CxmlElement* innermost = root.get();
    // Starts at 1 because the root is already the first level. Each step moves to the child just
    // added, so the tree is a single chain.
    for (std::size_t level = 1; level < kLevels; ++level) {
        innermost = innermost->addChild(L"a");
    }
    std::ostringstream stream;
    CxmlFormatter formatter(stream);
    formatter.writeElement(*root);
    const std::string written = stream.str();
    // The 999,999 outer levels take 9 characters each for their two tags and line breaks, and the
    // innermost one takes 5 as an empty tag: 8,999,996 in all, with no indentation.
    EXPECT_EQ(written.size(), (kLevels - 1) * std::string("<a>\n</a>\n").size() + std::string("<a/>\n").size());
    EXPECT_EQ(written.compare(0, 8, "<a>\n<a>\n"), 0);
    EXPECT_EQ(written.compare(written.size() - 10, 10, "</a>\n</a>\n"), 0);
    root.reset();
}

TEST(CxmlElementTest, RemoveChildHandsTheChildBack)
{
    std::vector<std::wstring> destroyed;
    // Declared outside the block so that the removed child can outlive its former parent.
    std::unique_ptr<CxmlElement> taken;
    {
        CxmlElement root(L"ROOT");
        CxmlElement* a = root.addChild(new CountedElement(L"A", destroyed));
        CxmlElement* b = root.addChild(new CountedElement(L"B", destroyed));
        ASSERT_TRUE(root.removeChild(a));
        // From here on the test owns A, and the parent no longer deletes it; the first check below
        // therefore finds just B in the list.
        taken.reset(a);
        EXPECT_EQ(root.getChildCount(), 1);
        EXPECT_EQ(root.getChild(0), b);
    }
    EXPECT_EQ(destroyed, std::vector<std::wstring>({L"B"}));
    taken.reset();
    EXPECT_EQ(destroyed, std::vector<std::wstring>({L"B", L"A"}));
}

TEST(CxmlElementTest, RemoveChildOfNullOrAStrangerChangesNothing)
{
    CxmlElement root(L"ROOT");
    CxmlElement other(L"OTHER");
    // This child has a parent, but not the one asked to remove it, so both trees must stay as they
    // are.
    CxmlElement* strangersChild = other.addChild(L"X");
    root.addChild(L"A");
    EXPECT_FALSE(root.removeChild(nullptr));
    EXPECT_FALSE(root.removeChild(strangersChild));
    EXPECT_EQ(root.getChildCount(), 1);
    EXPECT_EQ(other.getChildCount(), 1);
}

TEST(CxmlElementTest, AddChildRefusesNullAndItself)
{
    CxmlElement root(L"ROOT");
    EXPECT_EQ(root.addChild(nullptr), nullptr);
    // An element that was its own child would form a cycle and be deleted by itself, here while
    // living on the stack.
    EXPECT_EQ(root.addChild(&root), nullptr);
    EXPECT_EQ(root.getChildCount(), 0);
}

TEST(CxmlElementTest, IndexAccessOutsideTheListsGivesNull)
{
    CxmlElement element(L"E");
    element.addAttribute(L"a", L"1");
    element.addChild(L"C");
    // One attribute and one child make 0 the sole valid index; 1 lies just past the end and -1
    // before the start.
    EXPECT_NE(element.getAttribute(0), nullptr);
    EXPECT_EQ(element.getAttribute(1), nullptr);
    EXPECT_EQ(element.getAttribute(-1), nullptr);
    EXPECT_NE(element.getChild(0), nullptr);
    EXPECT_EQ(element.getChild(1), nullptr);
    EXPECT_EQ(element.getChild(-1), nullptr);
}

TEST(CxmlElementTest, AttributesKeepTheirOrderAndCopies)
{
    CxmlElement element(L"E");
    const CxmlAttribute original(L"x", L"1");
    // The element stores its own copy, so the original may live on the stack and is not taken
    // over.
    CxmlAttribute* copy = element.addAttribute(original);
    element.addAttribute(L"y", L"2");
    EXPECT_NE(copy, &original);
    ASSERT_EQ(element.getAttributeCount(), 2);
    EXPECT_EQ(element.getAttribute(0)->getName(), L"x");
    EXPECT_EQ(element.getAttribute(0)->getValue(), L"1");
    EXPECT_EQ(element.getAttribute(1)->getName(), L"y");
}

TEST(CxmlElementTest, TextOperations)
{
    CxmlElement element(L"E");
    EXPECT_FALSE(element.hasText());
    element.setText(L"a");
    // Raw text keeps both blanks, where appendText would reduce them to one.
    element.appendRawText(L"  b");
    EXPECT_EQ(element.getText(), L"a  b");
    EXPECT_TRUE(element.hasText());
    element.setTag(L"F");
    EXPECT_EQ(element.getTag(), L"F");
}

struct AppendTextCase {
    std::vector<std::wstring> chunks;
    std::wstring expected;
};

// GoogleTest finds this function by the argument's type and uses it to describe a failing case by
// its chunks.
void PrintTo(const AppendTextCase& testCase, std::ostream* out)
{
    *out << testing::PrintToString(testCase.chunks);
}

class AppendTextTest : public testing::TestWithParam<AppendTextCase> {};

TEST_P(AppendTextTest, NormalisesBlankRunsWhereverTheChunksAreCut)
{
    CxmlElement element(L"E");
    for (const std::wstring& chunk : GetParam().chunks) {
        element.appendText(chunk);
    }
    EXPECT_EQ(element.getText(), GetParam().expected);
}

// A run of spaces, tabs and line feeds becomes one space, or one line break once the line has 80
// characters: after 79 it is a space, after 80 a break. Leading blanks vanish, while a trailing
// run leaves one. A line feed in the input does not restart the count: 50 characters, a space and
// 50 more make 101, so the next run turns into a break.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppendTextTest,
    testing::Values(AppendTextCase{{L"  a  b\n\tc "}, L"a b c "},
                    AppendTextCase{{std::wstring(85, L'x') + L" y"}, std::wstring(85, L'x') + L"\ny"},
                    AppendTextCase{{std::wstring(79, L'x') + L" y"}, std::wstring(79, L'x') + L" y"},
                    AppendTextCase{{std::wstring(80, L'x') + L" y"}, std::wstring(80, L'x') + L"\ny"},
                    // A carriage return is an ordinary character.
                    AppendTextCase{{L"a\r b"}, L"a\r b"},
                    // Chunks join as if the text had come in one piece, wherever
                    // the reader cut it: blanks and columns carry over.
                    AppendTextCase{{L"a ", L"  b"}, L"a b"}, AppendTextCase{{L"a", L" b"}, L"a b"},
                    AppendTextCase{{L"a &", L" b"}, L"a & b"},
                    AppendTextCase{{std::wstring(50, L'x'), std::wstring(50, L'y') + L" z"},
                                   std::wstring(50, L'x') + std::wstring(50, L'y') + L"\nz"},
                    AppendTextCase{{std::wstring(50, L'x') + L"\n" + std::wstring(50, L'y'), L" z"},
                                   std::wstring(50, L'x') + L" " + std::wstring(50, L'y') + L"\nz"},
                    AppendTextCase{{L" \t\n"}, L""}));

} // namespace

namespace {

// Names and values handed over in the reader's UTF-16 compare and widen as
// the characters they stand for.
TEST(CxmlStartTagTest, ReaderTextComparesAndWidensByCharacter)
{
    // The emoji takes two UTF-16 units, so this string has three units but two characters. wchar_t
    // may be wider than one unit, which rules out comparing unit by unit.
    const std::u16string pair = u"x\U0001F600";
    // A high surrogate without its partner stands for no character and is replaced by U+FFFD, both
    // when widening and when comparing. The array has no terminator, so its length is passed
    // along.
    const char16_t lone[] = {u'a', 0xD800, u'b'};
    const CxmlText16 pairText{pair.data(), pair.size()};
    const CxmlText16 loneText{lone, 3};
    EXPECT_TRUE(pairText.equals(L"x\U0001F600"));
    // A match on the first characters is not enough; the lengths must agree as well.
    EXPECT_FALSE(pairText.equals(L"x"));
    EXPECT_EQ(pairText.toWide(), L"x\U0001F600");
    EXPECT_EQ(loneText.toWide(), L"a\uFFFDb");
    EXPECT_TRUE(loneText.equals(L"a\uFFFDb"));
    // This view covers just the "a", and the comparison must stop at its end although more units
    // follow in memory.
    EXPECT_FALSE((CxmlText16{lone, 1}).equals(L"ab"));

    // The strings are named variables because the tag is built from pointers into them, which must
    // stay valid while it is used.
    const std::u16string name = u"L";
    const std::u16string attribute = u"i";
    const std::u16string value = u"7";
    const CxmlStartTag::Attribute attributes[] = {{{attribute.data(), 1}, {value.data(), 1}}};
    const CxmlStartTag tag({name.data(), 1}, attributes, 1);
    EXPECT_TRUE(tag.hasAttribute(L"i"));
    EXPECT_FALSE(tag.hasAttribute(L"n"));
    // The caller owns the new element, which carries the tag's name and attributes as wide
    // strings.
    const std::unique_ptr<CxmlElement> element = tag.toElement();
    EXPECT_EQ(element->getTag(), L"L");
    ASSERT_EQ(element->getAttributeCount(), 1);
    EXPECT_EQ(element->getAttribute(0)->getValue(), L"7");
}

} // namespace
