#include "formats/SectionWriter.h"

#include <Kvl/Platform/FileSystem.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <new>
#include <string>

namespace {

using Mavix::IO::Formats::FileSection;
using Mavix::IO::Formats::writeSectionsAtomically;

// Item i of a section is its letter and the number i, one per line: any
// piece out of place or written twice shows in the text.
FileSection lettered(char letter, size_t count, size_t perPiece, size_t throwAtItem = size_t(-1))
{
    return {count, perPiece, [letter, throwAtItem](std::string& buffer, size_t begin, size_t end) {
                std::string text;
                for (size_t i = begin; i < end; ++i) {
                    if (i == throwAtItem)
                        throw std::bad_alloc();
                    text += letter + std::to_string(i) + '\n';
                }
                // The buffer may hold a longer earlier piece: only `text` is this one.
                if (buffer.size() < text.size())
                    buffer.resize(text.size());
                std::copy(text.begin(), text.end(), buffer.begin());
                return text.size();
            }};
}

std::string expectedText(const std::string& head, const std::vector<std::pair<char, size_t>>& sections)
{
    std::string text = head;
    for (const auto& [letter, count] : sections)
        for (size_t i = 0; i < count; ++i)
            text += letter + std::to_string(i) + '\n';
    return text;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class SectionWriterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString target() const { return m_dir.filePath(QStringLiteral("out.txt")); }
    // Only the target may be left: no temporary file of a failed write.
    QStringList entries() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir m_dir;
};

struct LayoutCase {
    const char* name;
    size_t first, firstPerPiece, second, secondPerPiece;
};

class SectionLayouts : public SectionWriterTest, public ::testing::WithParamInterface<LayoutCase> {};

// Many more pieces than workers and slots, an empty section, one piece only:
// the file is the head and every section's items in order.
TEST_P(SectionLayouts, WriteTheItemsInOrder)
{
    const LayoutCase c = GetParam();
    std::string error;
    ASSERT_TRUE(writeSectionsAtomically(
        target().toStdWString(), "head\n",
        {lettered('a', c.first, c.firstPerPiece), lettered('b', c.second, c.secondPerPiece)}, error))
        << error;
    EXPECT_EQ(contentOf(target()).toStdString(), expectedText("head\n", {{'a', c.first}, {'b', c.second}}));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("out.txt")});
}

INSTANTIATE_TEST_SUITE_P(Layouts, SectionLayouts,
                         ::testing::Values(LayoutCase{"ManyPieces", 5000, 7, 3000, 1},
                                           LayoutCase{"EmptyFirst", 0, 10, 100, 10},
                                           LayoutCase{"OnePiece", 50, 100, 0, 1}, LayoutCase{"Nothing", 0, 1, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A piece that cannot be made (out of memory) ends the write: the exception
// reaches the caller, the earlier file stays as it was and nothing else is left.
TEST_F(SectionWriterTest, APieceThatFailsLeavesTheEarlierFile)
{
    QFile earlier(target());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    std::string error;
    EXPECT_THROW(writeSectionsAtomically(target().toStdWString(), "head\n", {lettered('a', 100000, 10, 77777)}, error),
                 std::bad_alloc);
    EXPECT_EQ(contentOf(target()), QByteArray("earlier"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("out.txt")});
}

// No room on the disk: false with the reason, no file and no temporary left.
TEST_F(SectionWriterTest, NoRoomFailsWithTheReasonAndLeavesNothing)
{
    ASSERT_TRUE(Kvl::Platform::LimitWrittenFileSize(64 * 1024));
    std::string error;
    const bool written =
        writeSectionsAtomically(target().toStdWString(), "head\n", {lettered('a', 200000, 1000)}, error);
    ASSERT_TRUE(Kvl::Platform::LimitWrittenFileSize(0));
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("writing failed"), std::string::npos) << error;
    EXPECT_TRUE(entries().isEmpty()) << entries().join(QLatin1Char(' ')).toStdString();
}

} // namespace
