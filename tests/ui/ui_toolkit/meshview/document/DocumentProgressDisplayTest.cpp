// The real fraction of the long document jobs, read back from the progress bar
// the mesh view shows: a conversion of a large OBJ (convert, then load), the
// load of a large package and its save.
#include "DocumentTestSupport.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/MeshIOService.h>
#include <Mavix/IO/ModelData.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/KvlDocument.h>
#include <ui_base/dialog/NotificationBar.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/progress/JobProgress.h>
#include <ui_toolkit/progress/MessageProgressBar.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using DocumentTest::DialogAnswerer;
using DocumentTest::TestController;
using Kvl::Services::DocumentService;
using Kvl::UiToolkit::MessageProgressBar;

namespace {

// What a visible progress bar showed at one moment.
struct Sample {
    const MessageProgressBar* bar;
    int fill;     // the fill drawn, 0..100
    int shown;    // the percent of its text, -1 without one
    QString text; // its text
};

// Samples the visible progress bars every few milliseconds while the job runs.
class FractionRecorder {
public:
    FractionRecorder()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { sample(); });
        m_timer.start(5);
    }

    const std::vector<Sample>& samples() const { return m_samples; }

    std::vector<int> filled() const
    {
        std::vector<int> values;
        for (const Sample& s : m_samples)
            values.push_back(s.fill);
        return values;
    }

    std::vector<int> distinctShown() const
    {
        std::vector<int> values;
        for (const Sample& s : m_samples)
            if (s.shown >= 0 && (values.empty() || values.back() != s.shown))
                values.push_back(s.shown);
        return values;
    }

    // The highest percent seen so far, readable from other threads.
    std::shared_ptr<const std::atomic<int>> highestShown() const { return m_highestShown; }

    bool anyTextContains(const QString& part) const
    {
        for (const Sample& s : m_samples)
            if (s.text.contains(part))
                return true;
        return false;
    }

private:
    void sample()
    {
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* bar = qobject_cast<MessageProgressBar*>(widget);
            if (!bar || !bar->isVisible())
                continue;
            QString text;
            for (const QLabel* label : bar->findChildren<QLabel*>())
                if (label->text().contains(QLatin1Char('%')))
                    text = label->text();
            static const QRegularExpression percent(QStringLiteral("(\\d+)%$"));
            const QRegularExpressionMatch match = percent.match(text);
            const Sample s{bar, bar->property("CurrentProgress").toInt(),
                           match.hasMatch() ? match.captured(1).toInt() : -1, text};
            if (m_samples.empty() || m_samples.back().fill != s.fill || m_samples.back().text != s.text)
                m_samples.push_back(s);
            if (s.shown > m_highestShown->load())
                m_highestShown->store(s.shown);
        }
    }

    QTimer m_timer;
    std::vector<Sample> m_samples;
    std::shared_ptr<std::atomic<int>> m_highestShown = std::make_shared<std::atomic<int>>(-1);
};

void ExpectRising(const std::vector<int>& values, const char* what)
{
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_LE(values[i - 1], values[i]) << what << " fell at sample " << i;
}

class DocumentProgressDisplayTest : public DocumentTest::ViewFixture {
protected:
    // These jobs take a second or less here: every percent they report is
    // let through, so that the bar has something to show. The bound on the
    // rate is the throttle's, tested with it.
    void SetUp() override
    {
        Kvl::UiToolkit::JobProgress::setReportInterval(0);
        ViewFixture::SetUp();
    }

    void TearDown() override
    {
        Kvl::UiToolkit::JobProgress::setReportInterval(-1);
        ViewFixture::TearDown();
    }

    // A wavy grid of 2 x cells x cells triangles, written as OBJ text: large
    // enough that its conversion takes seconds.
    QString gridObj(const QString& name, int cells)
    {
        const QString path = QDir(folder.path()).filePath(name + ".obj");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray text;
        text.reserve(cells * cells * 64);
        for (int y = 0; y <= cells; ++y)
            for (int x = 0; x <= cells; ++x)
                text += "v " + QByteArray::number(x) + ' ' + QByteArray::number(y) + ' '
                        + QByteArray::number(((x * y) % 7) * 0.1) + '\n';
        const auto at = [cells](int x, int y) { return QByteArray::number(y * (cells + 1) + x + 1); };
        for (int y = 0; y < cells; ++y)
            for (int x = 0; x < cells; ++x)
                text += "f " + at(x, y) + ' ' + at(x + 1, y) + ' ' + at(x + 1, y + 1) + "\nf " + at(x, y) + ' '
                        + at(x + 1, y + 1) + ' ' + at(x, y + 1) + '\n';
        file.write(text);
        return path;
    }

    // Every job ends with its bar closed: none is left on screen.
    static bool noBarLeft()
    {
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* bar = qobject_cast<MessageProgressBar*>(widget);
            if (bar && bar->isVisible() && bar->ContentOpacity() > 0.0)
                return false;
        }
        return true;
    }
};

} // namespace

bool AnyBetween(const std::vector<int>& values, int low, int high)
{
    return std::any_of(values.begin(), values.end(), [=](int v) { return v > low && v < high; });
}

// Convert and load are two stages of one bar: the percent shown and the fill
// only rise, each stage names itself, the conversion's numbers stay below
// the half and the load's above, and the job ends with the model shown and
// the bar gone.
TEST_F(DocumentProgressDisplayTest, AConversionShowsItsFractionRisingThroughBothStages)
{
    DialogAnswerer answerer;
    const QString obj = gridObj("grid", 1000);
    FractionRecorder recorder;
    ASSERT_TRUE(controller->openFile(obj));
    ASSERT_TRUE(waitForModel());
    EXPECT_TRUE(QTest::qWaitFor(noBarLeft, 10000));

    ExpectRising(recorder.filled(), "the fill");
    const std::vector<int> shown = recorder.distinctShown();
    ExpectRising(shown, "the percent shown");
    EXPECT_GE(shown.size(), 4u);
    std::vector<int> converting, loading;
    for (const Sample& s : recorder.samples()) {
        if (s.text.contains(QStringLiteral("stage 1 of 2")))
            converting.push_back(s.shown);
        else if (s.text.contains(QStringLiteral("stage 2 of 2")))
            loading.push_back(s.shown);
    }
    EXPECT_TRUE(AnyBetween(converting, 0, 50)) << "no fraction seen within the conversion";
    EXPECT_TRUE(std::all_of(converting.begin(), converting.end(), [](int v) { return v <= 50; }));
    ASSERT_FALSE(loading.empty()) << "the load of the package showed no fraction";
    EXPECT_TRUE(std::all_of(loading.begin(), loading.end(), [](int v) { return v >= 50; }));
    EXPECT_TRUE(answerer.seen.isEmpty()) << answerer.seen.join('/').toStdString();
}

TEST_F(DocumentProgressDisplayTest, ALoadShowsItsFractionRisingAndEndsWithItsBarGone)
{
    const QString package = gridPackage("large", 1200);
    ASSERT_FALSE(package.isEmpty());
    FractionRecorder recorder;
    ASSERT_TRUE(controller->openFile(package));
    ASSERT_TRUE(waitForModel());
    EXPECT_TRUE(QTest::qWaitFor(noBarLeft, 10000));

    ExpectRising(recorder.filled(), "the fill");
    const std::vector<int> shown = recorder.distinctShown();
    ExpectRising(shown, "the percent shown");
    EXPECT_GE(shown.size(), 3u);
    EXPECT_TRUE(AnyBetween(shown, 0, 100));
    EXPECT_FALSE(recorder.anyTextContains(QStringLiteral("stage")));
}

// The writer tells its fraction once per array it wrote, and a package is
// written in a fraction of a second: the caller's handler, which runs on the
// writer's thread after the bar was told, holds the writer at each fraction
// until the bar shows it (or for ten seconds), so that a fraction the bar
// never shows is told from one shown too briefly to be seen.
TEST_F(DocumentProgressDisplayTest, ASaveShowsEveryFractionItReachesRising)
{
    const QString package = gridPackage("saved", 400);
    ASSERT_TRUE(controller->openFile(package));
    ASSERT_TRUE(waitForModel());
    view->getScene3D()->setDirty(true);

    struct Told {
        std::mutex mutex;
        std::vector<float> fractions;
    };
    auto told = std::make_shared<Told>();
    FractionRecorder recorder;
    const std::shared_ptr<const std::atomic<int>> highest = recorder.highestShown();
    const auto holdEachReport = [told, highest](std::shared_ptr<Kvl::Data::KvlDocument>,
                                                Kvl::Services::DocumentStatus status, float fraction) {
        if (status != Kvl::Services::SaveProgress)
            return;
        {
            std::lock_guard<std::mutex> lock(told->mutex);
            told->fractions.push_back(fraction);
        }
        const int percent = int(fraction * 100.0f);
        if (percent <= 0 || percent >= 100)
            return;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (highest->load() < percent - 1 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    ASSERT_TRUE(controller->saveFile({}, holdEachReport));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !controller->isIOInProgress(); }, 120000));
    settle();
    EXPECT_FALSE(view->getScene3D()->isDirty());

    ExpectRising(recorder.filled(), "the fill");
    const std::vector<int> shown = recorder.distinctShown();
    ExpectRising(shown, "the percent shown");
    EXPECT_TRUE(AnyBetween(shown, 0, 100)) << "no fraction seen within the save";
    std::lock_guard<std::mutex> lock(told->mutex);
    for (const float fraction : told->fractions) {
        const int percent = int(fraction * 100.0f);
        if (percent <= 0 || percent >= 100)
            continue;
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [percent](int v) { return std::abs(v - percent) <= 1; }))
            << "the save reached " << percent << " % and the bar never showed it";
    }
    EXPECT_TRUE(recorder.anyTextContains(QStringLiteral("Saving")));
}

// The writer's geometry phase and its texture phase each count from 0 to 1;
// the one waiting for the save hears a single fraction that never falls.
TEST_F(DocumentProgressDisplayTest, ASavesReportedFractionNeverFalls)
{
    const QString package = gridPackage("phases", 200);
    ASSERT_TRUE(controller->openFile(package));
    ASSERT_TRUE(waitForModel());
    const std::shared_ptr<Kvl::Data::KvlDocument> document = currentDocument();
    ASSERT_TRUE(document);

    struct Reports {
        std::mutex mutex;
        std::vector<float> fractions;
        std::atomic<int> status{-1};
    };
    auto reports = std::make_shared<Reports>();
    ASSERT_TRUE(DocumentService::GetInstance().saveDocument(
        document->getId(), nullptr,
        [reports](std::shared_ptr<Kvl::Data::KvlDocument>, Kvl::Services::DocumentStatus status) {
            reports->status = int(status);
        },
        [reports](std::shared_ptr<Kvl::Data::KvlDocument>, Kvl::Services::DocumentStatus status, float fraction) {
            std::lock_guard<std::mutex> lock(reports->mutex);
            if (status == Kvl::Services::SaveProgress)
                reports->fractions.push_back(fraction);
        }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports->status >= 0; }, 60000));
    EXPECT_EQ(reports->status, int(Kvl::Services::Saved));

    std::lock_guard<std::mutex> lock(reports->mutex);
    ASSERT_GE(reports->fractions.size(), 3u);
    EXPECT_TRUE(std::is_sorted(reports->fractions.begin(), reports->fractions.end()));
    EXPECT_FLOAT_EQ(reports->fractions.back(), 1.0f);
}

// A damaged package the user lets repair: the repair and the load of its
// result are the two stages of one bar, the repair's numbers below the half
// and the load's above, and no pulsing notice stands in for them.
TEST_F(DocumentProgressDisplayTest, ARepairShowsItsFractionAndThenTheLoads)
{
    const QString package = gridPackage("damaged", 1200);
    ASSERT_FALSE(DocumentTest::Damage(package).isEmpty());
    ASSERT_TRUE(Mavix::IO::GetMeshIOService()->isQvmCorrupted(package.toStdWString()));

    DialogAnswerer answerer;
    answerer.queue(QStringLiteral("Yes"));
    FractionRecorder recorder;
    ASSERT_TRUE(controller->openFile(package));
    ASSERT_TRUE(waitForModel());
    EXPECT_TRUE(QTest::qWaitFor(noBarLeft, 10000));
    ASSERT_EQ(answerer.seen.size(), 1) << answerer.seen.join('/').toStdString();

    std::vector<int> repairing, loading;
    for (const Sample& s : recorder.samples()) {
        if (s.text.contains(QStringLiteral("Repairing")) && s.text.contains(QStringLiteral("stage 1 of 2")))
            repairing.push_back(s.shown);
        else if (s.text.contains(QStringLiteral("stage 2 of 2")))
            loading.push_back(s.shown);
    }
    ASSERT_FALSE(repairing.empty()) << "the repair showed no fraction";
    EXPECT_TRUE(AnyBetween(repairing, 0, 50)) << "no fraction seen within the repair";
    EXPECT_TRUE(std::all_of(repairing.begin(), repairing.end(), [](int v) { return v <= 50; }));
    ExpectRising(repairing, "the repair's percent");
    ASSERT_FALSE(loading.empty()) << "the load of the repaired package showed no fraction";
    EXPECT_TRUE(std::all_of(loading.begin(), loading.end(), [](int v) { return v >= 50; }));
}
