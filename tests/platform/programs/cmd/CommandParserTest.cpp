// The interpreter's parts: splitting lines into words and redirections,
// variable expansion, and telling UTF-8 from Latin-1.
#include "CommandParser.h"

#include "ScriptText.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Kvl::Cmd::ParseCommand;

TEST(CommandParser, SplitsAtBlanksWithQuotesGrouping)
{
    // Quotes may open inside a word, and the pieces join: c"d e"f gives the one word cd ef. An
    // empty pair of quotes still counts as a word, and the caret turns > into text, so no
    // redirection appears.
    const auto parsed = ParseCommand("prog  \"a b\" c\"d e\"f \"\" ^>x");
    EXPECT_EQ(parsed.words, (std::vector<std::string>{"prog", "a b", "cd ef", "", ">x"}));
    EXPECT_TRUE(parsed.redirections.empty());
    EXPECT_TRUE(parsed.unsupported.empty());
}

TEST(CommandParser, ReadsRedirections)
{
    // The > touching a has no digit before it, so it means stream 1 and a stays a word.
    const auto parsed = ParseCommand("prog a>out.txt 2>> \"err file\" 2>&1 b");
    EXPECT_EQ(parsed.words, (std::vector<std::string>{"prog", "a", "b"}));
    ASSERT_EQ(parsed.redirections.size(), 3u);
    EXPECT_EQ(parsed.redirections[0].fd, 1);
    EXPECT_EQ(parsed.redirections[0].path, "out.txt");
    EXPECT_FALSE(parsed.redirections[0].append);
    EXPECT_EQ(parsed.redirections[1].fd, 2);
    EXPECT_EQ(parsed.redirections[1].path, "err file");
    EXPECT_TRUE(parsed.redirections[1].append);
    EXPECT_TRUE(parsed.redirections[2].toStandardOutput);
    // Cutting out the redirections leaves the blanks around them, hence three blanks before b.
    EXPECT_EQ(parsed.text, "prog a   b");
}

TEST(CommandParser, QuotedOperatorsAreText)
{
    const auto parsed = ParseCommand("prog \"a > b | c & d\"");
    EXPECT_EQ(parsed.words, (std::vector<std::string>{"prog", "a > b | c & d"}));
    EXPECT_TRUE(parsed.redirections.empty());
    EXPECT_TRUE(parsed.unsupported.empty());
}

TEST(CommandParser, RefusesOperatorsItDoesNotRun)
{
    // Two-character operators have to be read whole: a || b must report || and not the | it starts
    // with.
    const std::pair<const char*, const char*> cases[] = {{"a | b", "|"},   {"a || b", "||"}, {"a & b", "&"},
                                                         {"a && b", "&&"}, {"a < in", "<"},  {"a 1>&2", ">&"}};
    for (const auto& [line, word] : cases)
        EXPECT_EQ(ParseCommand(line).unsupported, word) << line;
    EXPECT_FALSE(ParseCommand("prog >").error.empty());
}

TEST(CommandParser, ExpandsVariables)
{
    const std::map<std::string, std::string> values{{"NAME", "v"}, {"0", "s.bat"}};
    const auto lookup = [&](const std::string& name) -> std::optional<std::string> {
        const auto found = values.find(name);
        return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    // A name without a value expands to nothing, %% gives one %, %0 and %1 take a single digit,
    // and the lone % after 50 stays.
    EXPECT_EQ(Kvl::Cmd::ExpandVariables("%NAME%-%OTHER%-%%-%0-%1-50% left", lookup), "v--%-s.bat--50% left");
}

TEST(ScriptText, TellsUtf8FromLatin1)
{
    EXPECT_TRUE(Kvl::Cmd::IsValidUtf8("plain caf\xc3\xa9 \xf0\x9f\x98\x80"));
    // In order: a lead byte with nothing after it, an overlong slash, a surrogate, a code point
    // above U+10FFFF, and a sequence cut short.
    const char* invalid[] = {"caf\xe9", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82"};
    for (const char* bytes : invalid)
        EXPECT_FALSE(Kvl::Cmd::IsValidUtf8(bytes)) << bytes;
    // Bytes that are not valid UTF-8 are read as Latin-1: E9 becomes C3 A9 and FF becomes C3 BF.
    EXPECT_EQ(Kvl::Cmd::DecodeScript("caf\xe9\xff"), "caf\xc3\xa9\xc3\xbf");
    EXPECT_EQ(Kvl::Cmd::SplitLines("a\r\nb\n\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
}

} // namespace
