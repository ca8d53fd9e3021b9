// A model printed to a printer archive from the real program, driven through
// its window as a person does it (xdotool) and judged by the screen: the
// print shortcut, "Yes" to the check, the print workspace's Print button and
// the file named in the save dialog. The archive is read back with bsdtar
// and holds the model with every one of its faces. Run on the build tree's
// program, and on the installed one inside a clean root (KVL_KELVRA_ROOT).
#include "KelvraSession.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QVector3D>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <utility>
#include <vector>

namespace {

using namespace Kvl::TestSupport;

const QSize kScreenSize(1600, 1000);
constexpr int kModelLimitMs = 90000;
// A question is narrower than the program's dialogs.
const QSize kQuestionSize(100, 0);
// Writing and packing the archive, as the print panel allows it.
constexpr int kArchiveLimitMs = 120000;
const QColor kPlate(211, 232, 238); // the build plate of the print workspace

// A closed sphere as an OFF file: an icosahedron of radius 0.5 whose faces
// are cut in four `levels` times, each new corner pushed out onto the
// sphere; every edge is shared by two faces. The face count, or 0.
int WriteClosedSphere(const QString& path, int levels)
{
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<QVector3D> corners = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                      {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                             {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                             {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                             {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (int level = 0; level < levels; ++level) {
        QHash<quint64, int> middles;
        const auto middle = [&](int a, int b) {
            const quint64 key = (quint64(std::min(a, b)) << 32) | quint64(std::max(a, b));
            const auto found = middles.constFind(key);
            if (found != middles.constEnd())
                return *found;
            corners.push_back((corners[size_t(a)] + corners[size_t(b)]) / 2.0f);
            return *middles.insert(key, int(corners.size()) - 1);
        };
        std::vector<std::array<int, 3>> finer;
        for (const auto& f : faces) {
            const int ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
            finer.push_back({f[0], ab, ca});
            finer.push_back({f[1], bc, ab});
            finer.push_back({f[2], ca, bc});
            finer.push_back({ab, bc, ca});
        }
        faces = std::move(finer);
    }
    QByteArray text = "OFF\n" + QByteArray::number(qulonglong(corners.size())) + ' '
                      + QByteArray::number(qulonglong(faces.size())) + " 0\n";
    for (const QVector3D& corner : corners) {
        const QVector3D onSphere = corner.normalized() * 0.5f;
        text += QByteArray::number(onSphere.x(), 'g', 9) + ' ' + QByteArray::number(onSphere.y(), 'g', 9) + ' '
                + QByteArray::number(onSphere.z(), 'g', 9) + '\n';
    }
    for (const auto& f : faces)
        text +=
            "3 " + QByteArray::number(f[0]) + ' ' + QByteArray::number(f[1]) + ' ' + QByteArray::number(f[2]) + '\n';
    QDir().mkpath(QFileInfo(path).absolutePath());
    return WriteFile(path, text) ? int(faces.size()) : 0;
}

// bsdtar with the arguments: its output, and whether it ended with 0.
bool Bsdtar(const QStringList& arguments, QByteArray* out)
{
    QProcess tar;
    tar.start(QStringLiteral("bsdtar"), arguments);
    if (!tar.waitForFinished(60000) || tar.exitStatus() != QProcess::NormalExit)
        return false;
    *out = tar.readAllStandardOutput();
    return tar.exitCode() == 0;
}

class PrintArchiveSession : public KelvraSession {
public:
    PrintArchiveSession()
        : KelvraSession(
            EDesktop::ePlain,
            {kScreenSize, QStringLiteral("kelvra_print_archive"), true, true, {QStringLiteral(KVL_PRINT_PLUGIN)}})
    {}

    // Starts the program on the model and waits until it is drawn.
    void StartOn(const QString& model)
    {
        QString why;
        ASSERT_TRUE(Launch({model}, QSize(400, 300), &why)) << why.toStdString();
        QImage framed;
        ASSERT_TRUE(WaitForWindow([this](const QImage& image) { return ShowsAModel(image); }, kModelLimitMs, &framed))
            << "no model is drawn in the window at " << m_window.x() << ", " << m_window.y() << " (" << m_window.width()
            << " x " << m_window.height() << ") (picture: " << Keep(framed, QStringLiteral("model_missing")) << ")";
        ASSERT_TRUE(m_display.MoveTo(View().center()));
        Settled(Page(), 3000);
    }

    // The print workspace's Print button: the widest box of the accent colour in the page.
    QRect PrintButton(const QImage& image) const
    {
        QRect widest;
        for (const Blob& blob : FindBlobs(
                 image, Page(), [](QRgb pixel) { return ChannelDistance(pixel, kAccent.rgb()) <= 24; }, 400))
            if (blob.box.width() > widest.width())
                widest = blob.box;
        return widest;
    }
};

class KelvraPrintArchiveScreenTest : public ::testing::Test, protected PrintArchiveSession {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Prepare()); }

    void TearDown() override
    {
        if (HasFailure()) {
            std::cerr << "What kelvra wrote on stderr (the end):\n" << ProgramErrors() << '\n';
            std::cerr << "The end of its log:\n" << ReadFile(Path("logs/run.log")).right(4000).toStdString() << '\n';
        }
    }
};

// The shortcut asks whether to check the model, "Yes" checks the closed
// sphere and opens the workspace on the printer the program starts with (an
// archive printer), its Print button asks where the archive goes, and the
// archive written there lists the job and the model's STL with all its faces;
// the job's own folder is gone once the archive is in place.
TEST_F(KelvraPrintArchiveScreenTest, ThePrintButtonWritesAnArchiveThatHoldsEveryFaceOfTheModel)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("bsdtar")).isEmpty())
        << "bsdtar, which reads the archive back, is not installed";
    const QString model = Path("models/sphere.off");
    const int faces = WriteClosedSphere(model, 4);
    ASSERT_EQ(faces, 5120);
    ASSERT_NO_FATAL_FAILURE(StartOn(model));

    const XWindow question =
        NewWindowAfter([this] { return m_display.Key(QStringLiteral("ctrl+p")); }, kQuestionSize, kModelLimitMs);
    ASSERT_FALSE(question.id.isEmpty()) << "the print shortcut brought up no question (picture: "
                                        << Keep(Grab(), QStringLiteral("no_question")) << ")";
    const QRect asked = question.geometry;
    Keep(Settled(asked, 3000), QStringLiteral("question"));
    // "Yes" is the right one of the three buttons along the question's bottom.
    ASSERT_TRUE(m_display.Click(QPoint(asked.right() - asked.width() / 6, asked.bottom() - 18)));
    ASSERT_TRUE(WaitUntilGone(question.id));

    QImage workspace;
    const bool opened = WaitForScreen(
        [&](const QImage& image) {
            return ShareOfColour(image, View(), kPlate, 14) > 0.03 && !PrintButton(image).isNull();
        },
        kModelLimitMs, &workspace);
    workspace = Settled(Page(), 5000);
    const std::string workspacePicture = Keep(workspace, QStringLiteral("workspace"));
    ASSERT_TRUE(opened) << "after \"Yes\" no build plate and Print button show (picture: " << workspacePicture << ")";

    const XWindow save = NewWindowAfter([&] { return m_display.Click(PrintButton(workspace).center()); },
                                        QSize(300, 200), kModelLimitMs);
    ASSERT_FALSE(save.id.isEmpty()) << "the Print button asked nowhere to write the print (picture: "
                                    << Keep(Grab(), QStringLiteral("no_save_dialog")) << ")";
    Keep(Settled(save.geometry), QStringLiteral("save_dialog"));
    const QString target = Path("home/Documents/sphere.tar.gz");
    ASSERT_TRUE(m_display.MoveTo(save.geometry.center()));
    ASSERT_TRUE(m_display.Key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(m_display.Type(target));
    ASSERT_TRUE(m_display.Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitUntilGone(save.id)) << "the save dialog stayed open (picture: "
                                        << Keep(Grab(), QStringLiteral("save_dialog_stays")) << ")";

    // The archive is moved into place only once it was read back whole.
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(target) && timer.elapsed() < kArchiveLimitMs)
        QThread::msleep(250);
    const std::string printedPicture = Keep(Settled(Page(), 5000), QStringLiteral("printed"));
    ASSERT_TRUE(QFileInfo::exists(target))
        << "no archive was written at " << target.toStdString() << " (picture: " << printedPicture << ")";
    QByteArray listing;
    ASSERT_TRUE(Bsdtar({QStringLiteral("-tzf"), target}, &listing)) << "bsdtar cannot list the archive";
    const QList<QByteArray> entries = listing.trimmed().split('\n');
    EXPECT_TRUE(entries.contains("./job.json")) << listing.toStdString();
    ASSERT_TRUE(entries.contains("./sphere.stl")) << listing.toStdString();
    QByteArray stl;
    ASSERT_TRUE(Bsdtar({QStringLiteral("-xOzf"), target, QStringLiteral("./sphere.stl")}, &stl));
    // A binary STL: an 80-byte header, the face count, 50 bytes a face.
    ASSERT_GE(stl.size(), 84);
    const quint32 stated = qFromLittleEndian<quint32>(stl.constData() + 80);
    EXPECT_EQ(stated, quint32(faces)) << "the archive's STL states another face count than the model's";
    EXPECT_EQ(stl.size(), 84 + 50 * qint64(faces)) << "the archive's STL does not hold every face of the model";
    // Only the archive stays beside the user's files: no job folder, no partial archive.
    EXPECT_EQ(QDir(Path("home/Documents")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("sphere.tar.gz")});
}

} // namespace
