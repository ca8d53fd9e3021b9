// The photos placed in the working folder with their list, and the stitching's
// verdict read back per photo.

#include <app_create/reconstruction/StitchResults.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <vector>

namespace {

using namespace Kvl::AppCreate;

// Opening with WriteOnly truncates, so writing to a path again replaces what was there; the tests
// below rewrite one result file many times this way. The file closes when the helper returns, so
// the bytes are on disk before the caller reads them. A failed ASSERT here leaves only the helper,
// not the calling test.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(StitchResultsTest, PhotosOfTheSameNameAreBothListedUnderNamesOfTheirOwn)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("a") && QDir(root.path()).mkpath("b") && QDir(root.path()).mkpath("work"));
    // The three contents differ, and the two files named IMG_1.jpg differ in length too, so both
    // the byte total and a read through a link show which photo was placed.
    WriteFile(root.filePath("a/IMG_1.jpg"), "first");
    WriteFile(root.filePath("b/IMG_1.jpg"), "second!");
    WriteFile(root.filePath("a/IMG_2.jpg"), "third");
    const QList<QFileInfo> photos{QFileInfo(root.filePath("a/IMG_1.jpg")), QFileInfo(root.filePath("b/IMG_1.jpg")),
                                  QFileInfo(root.filePath("a/IMG_2.jpg"))};
    const QDir work(root.filePath("work"));
    const PhotoLinks links = LinkPhotos(photos, work);
    ASSERT_EQ(links.listed.size(), 3);
    EXPECT_EQ(links.bytes, 5 + 7 + 5);
    EXPECT_TRUE(links.skipped.isEmpty());
    EXPECT_EQ(links.Originals(),
              (QStringList{photos[0].absoluteFilePath(), photos[1].absoluteFilePath(), photos[2].absoluteFilePath()}));
    // Had the two IMG_1.jpg shared one name in the working folder, the second entry could lead to
    // "first" instead.
    QFile second(links.listed.at(1));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), QByteArray("second!"));

    QFile list(work.filePath("images.txt"));
    // Opened without the Text flag, so line ends arrive as they are on disk and a carriage return
    // would be seen.
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QByteArray text = list.readAll();
    EXPECT_FALSE(text.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(text.contains('\r'));
    // One native path per line in UTF-8, in the order of listed, with a newline after the last
    // path too.
    EXPECT_EQ(text, (QDir::toNativeSeparators(links.listed.join('\n')) + '\n').toUtf8());
}

TEST(StitchResultsTest, AMissingPhotoIsSkippedAndSaidSo)
{
    QTemporaryDir root;
    WriteFile(root.filePath("here.jpg"), "x");
    ASSERT_TRUE(QDir(root.path()).mkpath("work"));
    // The missing photo comes first, so the test also shows that the listing goes on after a skip.
    const PhotoLinks links = LinkPhotos({QFileInfo(root.filePath("gone.jpg")), QFileInfo(root.filePath("here.jpg"))},
                                        QDir(root.filePath("work")));
    EXPECT_EQ(links.listed.size(), 1);
    EXPECT_EQ(links.skipped, QStringList{root.filePath("gone.jpg")});
}

// A result file's shots and what must be read from them: the photos by their original paths, and
// the progress values in the order they are reported.
struct VerdictCase {
    const char* name;
    QByteArray shots;
    QStringList stitched, unstitched;
    std::vector<double> progress;
};

TEST(StitchResultsTest, TheVerdictPerPhoto)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("work"));
    // The photos have to exist, because LinkPhotos skips a missing one and its shots would then
    // match nothing.
    for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg"})
        WriteFile(root.filePath(name), "x");
    const PhotoLinks links = LinkPhotos(
        {QFileInfo(root.filePath("p1.jpg")), QFileInfo(root.filePath("p2.jpg")), QFileInfo(root.filePath("p3.jpg"))},
        QDir(root.filePath("work")));
    const QString p1 = root.filePath("p1.jpg"), p2 = root.filePath("p2.jpg"), p3 = root.filePath("p3.jpg");
    const QString w = root.filePath("work") + "/";
    // A shot names the photo by its path in the working folder, while the expected lists hold the
    // paths in root, so the reader has to map each link back to its original.
    auto shot = [&](const char* photo, bool stitched) {
        return QByteArray("<SHOT>") + (stitched ? "<CFRM cf=\"1\"/>" : "<CFRM cf=\"0\"/>") + "<IPLN img=\""
               + (w + photo).toUtf8() + "\"/></SHOT>";
    };
    // Progress runs from 80 to 99 in equal steps per shot in the file. With three shots the values
    // are 86.33, 92.67 and 99. An unlisted shot counts in the divisor but reports nothing: two
    // shots with one listed give the single value 80 + 19 / 2 = 89.5. Listed photos without a shot
    // land in neither list, and one stitched shot outweighs an unstitched one of the same photo.
    const VerdictCase cases[] = {
        {"one of three stitched",
         shot("p1.jpg", false) + shot("p2.jpg", true) + shot("p3.jpg", false),
         {p2},
         {p1, p3},
         {80 + 19.0 / 3, 80 + 38.0 / 3, 80 + 19.0}},
        {"a photo that is not listed adds nothing",
         shot("other.jpg", true) + shot("p1.jpg", true),
         {p1},
         {},
         {80 + 19.0 / 2}},
        {"stitched in one shot and not in another",
         shot("p3.jpg", false) + shot("p3.jpg", true),
         {p3},
         {},
         {80 + 19.0 / 2, 80 + 19.0}},
    };
    for (const VerdictCase& c : cases) {
        WriteFile(w + "stitch.pxi", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PELX>" + c.shots + "</PELX>\n");
        std::vector<double> progress;
        const std::atomic<bool> cancel{false};
        const StitchVerdict verdict =
            ReadStitchVerdict(w + "stitch.pxi", links, cancel, [&](double value) { progress.push_back(value); });
        EXPECT_TRUE(verdict.readable) << c.name;
        EXPECT_EQ(verdict.stitched, c.stitched) << c.name;
        EXPECT_EQ(verdict.unstitched, c.unstitched) << c.name;
        // Fatal, because the loop below indexes both vectors by the same count.
        ASSERT_EQ(progress.size(), c.progress.size()) << c.name;
        for (size_t i = 0; i < progress.size(); ++i)
            EXPECT_NEAR(progress[i], c.progress[i], 1e-9) << c.name;
    }
    // Three shots: the percentages shown are 86, 92 and 98.
    std::vector<int> shown;
    WriteFile(w + "stitch.pxi",
              "<PELX>" + shot("p1.jpg", false) + shot("p2.jpg", true) + shot("p3.jpg", false) + "</PELX>");
    const std::atomic<bool> cancel{false};
    (void)ReadStitchVerdict(w + "stitch.pxi", links, cancel, [&](double value) { shown.push_back(int(value)); });
    // int() cuts off the fraction. The last value is within 1e-9 of 99 in the first case above,
    // yet 98 is expected here, so it has to lie just under 99.
    EXPECT_EQ(shown, (std::vector<int>{86, 92, 98}));
}

TEST(StitchResultsTest, NoResultOrADamagedOneIsNotAVerdict)
{
    QTemporaryDir root;
    const std::atomic<bool> cancel{false};
    EXPECT_FALSE(ReadStitchVerdict(root.filePath("stitch.pxi"), {}, cancel, {}).readable);
    // Neither element is closed, so the XML breaks off before its end.
    WriteFile(root.filePath("stitch.pxi"), "<PELX><SHOT>");
    EXPECT_FALSE(ReadStitchVerdict(root.filePath("stitch.pxi"), {}, cancel, {}).readable);
}

// The groups the stitching made, the model's first, each photo under its own
// path and in its first group only; a file that is no groups file is none.
TEST(StitchResultsTest, TheStitchGroupsPerPhoto)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("work"));
    QList<QFileInfo> photos;
    for (int i = 0; i < 6; ++i) {
        WriteFile(root.filePath(QString("p%1.jpg").arg(i)), "x");
        photos.append(QFileInfo(root.filePath(QString("p%1.jpg").arg(i))));
    }
    const PhotoLinks links = LinkPhotos(photos, QDir(root.filePath("work")));
    ASSERT_EQ(links.listed.size(), 6);
    const QString path = root.filePath("work/stitch.groups");
    // The first number is the group's own, the rest are photo ids counted from 1 in the order of
    // the list. Ids 1 2 4 become indexes 0, 1 and 3. In the second group 5 and 3 become 4 and 2 in
    // the file's order, and 4 is dropped because group 1 already has it. Photo 6 is in no group,
    // and the blank line at the end does no harm.
    WriteFile(path, "KGROUPS 1\ngroup 1 1 2 4\ngroup 2 5 3 4\n\n");
    StitchVerdict verdict;
    ASSERT_TRUE(ReadStitchGroups(path, links, verdict));
    const auto at = [&](int i) { return photos[i].absoluteFilePath(); };
    ASSERT_EQ(verdict.groups.size(), 2);
    EXPECT_EQ(verdict.groups[0], (QStringList{at(0), at(1), at(3)}));
    EXPECT_EQ(verdict.groups[1], (QStringList{at(4), at(2)}));

    struct Case {
        const char* what;
        QByteArray text;
    };
    // With six photos listed, 7 is the first id out of range.
    const Case damaged[] = {
        {"no header", "group 1 1 2\n"},
        {"another version", "KGROUPS 2\ngroup 1 1 2\n"},
        {"an id beyond the list", "KGROUPS 1\ngroup 1 1 7\n"},
        {"id zero", "KGROUPS 1\ngroup 1 0 1\n"},
        {"not a number", "KGROUPS 1\ngroup 1 1 two\n"},
        {"an empty group", "KGROUPS 1\ngroup 1\n"},
        {"another line", "KGROUPS 1\npoint 1 2 3\n"},
    };
    for (const Case& c : damaged) {
        WriteFile(path, c.text);
        EXPECT_FALSE(ReadStitchGroups(path, links, verdict)) << c.what;
        // The verdict still holds the two groups read above when the loop starts, so this also
        // shows that a failed read clears them.
        EXPECT_TRUE(verdict.groups.isEmpty()) << c.what;
    }
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(ReadStitchGroups(path, links, verdict));
}

} // namespace
