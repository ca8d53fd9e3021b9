#include "ScreenshotSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ChildRun {
    bool finished = false;
    bool crashed = false;
    int exitCode = -1;
    QMap<QString, QString> said;
    QString err;
};

// The program with its start-up and window, in a folder of its own with a
// test configuration; per-user settings and data in
// temporary folders that outlive one run, so that a second run finds them.
class KelvraDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(KELVRA_TEST_CHILD), Path("kelvra")));
        QFile::setPermissions(Path("kelvra"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile config(Path("kelvra.cfg"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kelvra version=\"1\">\n"
                     "  <apps></apps>\n  <log><folder>"
                     + Path("logs").toUtf8() + "</folder><file>run.log</file><level>info</level></log>\n</kelvra>\n");
    }

    QString Path(const QString& name) const { return m_folder.filePath(name); }

    QByteArray Read(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ChildRun Run(const QByteArray& scenario, const QStringList& arguments = {}, const QString& picture = QString())
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LD_LIBRARY_PATH", QFileInfo(KELVRA_TEST_CHILD).absolutePath());
        env.insert("XDG_CONFIG_HOME", Path("config-home"));
        env.insert("XDG_DATA_HOME", Path("data-home"));
        env.insert("KVL_CHILD_SCENARIO", QString::fromLatin1(scenario));
        env.insert("KVL_CHILD_PICTURE", picture);
        // A private runtime folder: Qt complains on stderr about a missing or shared one.
        QDir().mkpath(Path("runtime"));
        QFile::setPermissions(Path("runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert("XDG_RUNTIME_DIR", Path("runtime"));
        env.remove("QT_QPA_PLATFORM");
        child.setProcessEnvironment(env);
        child.start(Path("kelvra"), arguments);
        ChildRun run;
        run.finished = child.waitForFinished(90000);
        if (!run.finished)
            child.kill();
        run.crashed = child.exitStatus() == QProcess::CrashExit;
        run.exitCode = child.exitCode();
        for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split('\n')) {
            const int equals = line.indexOf('=');
            if (equals > 0)
                run.said.insert(line.left(equals), line.mid(equals + 1));
        }
        run.err = QString::fromUtf8(child.readAllStandardError());
        return run;
    }

    QTemporaryDir m_folder;
};

int LightPixels(const QImage& image, const QRect& area, int above = 150)
{
    int count = 0;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            count += image.pixelColor(x, y).lightness() > above ? 1 : 0;
    return count;
}

// Pixels no part of the program paints: what a translucent window shows of
// its transparent pixels without a compositing manager.
int BlackPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            count += Kvl::TestSupport::Near(image.pixelColor(x, y), Qt::black, 6) ? 1 : 0;
    return count;
}

TEST_F(KelvraDisplayTest, ShowsTheFrameWithTheDashboardSwitchesToTheEditorAndQuitsCleanly)
{
    const QString picture = Kvl::TestSupport::ArtifactPath(QStringLiteral("kelvra_dashboard.png"));
    QFile::remove(picture);
    const ChildRun run = Run("tour", {}, picture);
    ASSERT_TRUE(run.finished);
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.said.value("frameless"), "true");
    EXPECT_EQ(run.said.value("panel"), "true");
    EXPECT_EQ(run.said.value("page"), "0");
    EXPECT_EQ(run.said.value("pagename"), "DashboardPage");
    EXPECT_EQ(run.said.value("editorpage"), "1");

    // The picture, read from the screen: the window's size, the title bar's
    // light title text and window buttons at the top, and the dashboard below
    // it, nowhere black, with its Open button showing.
    const QImage image(picture);
    ASSERT_FALSE(image.isNull()) << picture.toStdString();
    const QStringList geometry = run.said.value("geometry").split(',');
    ASSERT_EQ(geometry.size(), 4);
    EXPECT_EQ(image.size(), QSize(geometry[2].toInt(), geometry[3].toInt()));
    EXPECT_GT(LightPixels(image, QRect(image.width() / 2 - 80, 0, 160, 28)), 20) << "no title";
    EXPECT_GT(LightPixels(image, QRect(image.width() - 100, 0, 100, 28)), 10) << "no window buttons";
    EXPECT_EQ(BlackPixels(image, image.rect()), 0) << "black where the page should show";
    const QColor page = image.pixelColor(image.width() / 2, image.height() / 2);
    EXPECT_GT(page.lightness(), 20) << "the dashboard's page does not show";

    const QStringList open = run.said.value("openbutton").split(',');
    ASSERT_EQ(open.size(), 4) << "the dashboard shows no Open button";
    const QRect button(open[0].toInt(), open[1].toInt(), open[2].toInt(), open[3].toInt());
    ASSERT_TRUE(image.rect().contains(button));
    EXPECT_LT(Kvl::TestSupport::ShareOfColour(image, button, page, 8), 0.5) << "the Open button is not drawn";
    EXPECT_GT(LightPixels(image, button, 200), 10) << "the Open button has no text";
}

TEST_F(KelvraDisplayTest, OpensTheMeshNamedOnTheCommandLineEvenWithABlankInItsName)
{
    const QString bunny = Path(QStringLiteral("my bunny.ply"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.ply"), bunny));
    const ChildRun run = Run("open", {bunny}, Kvl::TestSupport::ArtifactPath(QStringLiteral("kelvra_editor.png")));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.said.value("opened"), "true") << run.err.toStdString();
    EXPECT_EQ(run.said.value("page"), "1");
    // The editor's panels float in windows of their own over the view; none
    // may leave black what should show the view.
    const QImage image(run.said.value("picture"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(BlackPixels(image, image.rect()), 0) << "black where the view should show";
}

struct NamedFilesCase {
    const char* name;
    QStringList files; // made in the test's folder: "*.ply" folders stay folders, "*.png" get bytes
    QStringList messages;
    bool opened;
};

class NamedFilesTest : public KelvraDisplayTest, public ::testing::WithParamInterface<NamedFilesCase> {};

// A file named on the command line that cannot be opened gets the Open
// command's message in the window, not only a line on stderr; of several
// files the first opens and the window says the others were not.
TEST_P(NamedFilesTest, TheWindowSaysWhatItDidWithThem)
{
    const NamedFilesCase& c = GetParam();
    QStringList arguments;
    for (const QString& name : c.files) {
        const QString path = Path(name);
        if (name.endsWith(QLatin1String(".png"))) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/checker.png"), path));
        } else if (name == QLatin1String("cube.off")) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/cube.off"), path));
        } else if (name == QLatin1String("folder.ply")) {
            ASSERT_TRUE(QDir().mkpath(path));
        }
        arguments << path;
    }
    const ChildRun run = Run("messages", arguments);
    ASSERT_TRUE(run.finished);
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.said.value("messages").toInt(), c.messages.size()) << run.err.toStdString();
    for (int index = 0; index < c.messages.size(); ++index) {
        const QString said = run.said.value(QStringLiteral("message%1").arg(index + 1));
        EXPECT_TRUE(said.contains(c.messages.at(index))) << said.toStdString();
    }
    // Refused, the window stays on the dashboard; opened, the editor shows the model.
    EXPECT_EQ(run.said.value("page"), c.opened ? "1" : "0");
    if (c.opened) {
        EXPECT_EQ(run.said.value("opened"), "true") << run.err.toStdString();
    }
}

const NamedFilesCase kNamedFiles[] = {
    {"Missing", {"missing.ply"}, {"File does not exist."}, false},
    {"Unsupported", {"picture.png"}, {"Mesh format is not supported."}, false},
    {"Unreadable", {"folder.ply"}, {"File is not readable."}, false},
    {"AnOffFile", {"cube.off"}, {}, true},
    {"SeveralFiles",
     {"cube.off", "missing.ply", "picture.png"},
     {"one file at a time; these were not opened: missing.ply, picture.png"},
     true},
};

INSTANTIATE_TEST_SUITE_P(CommandLines, NamedFilesTest, ::testing::ValuesIn(kNamedFiles),
                         [](const ::testing::TestParamInfo<NamedFilesCase>& info) { return info.param.name; });

TEST_F(KelvraDisplayTest, ACloseVetoedByAnObserverKeepsTheWindow)
{
    const ChildRun run = Run("veto");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.said.value("kept"), "true");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
}

// With debugging switched on in the configuration, Ctrl+D names the control
// under the mouse and its parent; without, it does nothing.
TEST_F(KelvraDisplayTest, CtrlDInspectsTheControlUnderTheMouseOnlyWithDebugging)
{
    const ChildRun plain = Run("inspect");
    ASSERT_TRUE(plain.finished);
    EXPECT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    ASSERT_EQ(plain.said.value("inspectable"), "true");
    EXPECT_EQ(plain.said.value("inspected"), QString());

    QFile config(Path("kelvra.cfg"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kelvra version=\"1\">\n"
                 "  <apps></apps>\n  <debug/>\n  <log><folder>"
                 + Path("logs").toUtf8() + "</folder><file>run.log</file><level>info</level></log>\n</kelvra>\n");
    config.close();
    const ChildRun debugging = Run("inspect");
    ASSERT_TRUE(debugging.finished);
    EXPECT_EQ(debugging.exitCode, 0) << debugging.err.toStdString();
    ASSERT_EQ(debugging.said.value("undermouse"), "browse_button");
    const QStringList lines = debugging.said.value("inspected").split('|');
    ASSERT_EQ(lines.size(), 4) << debugging.said.value("inspected").toStdString();
    EXPECT_TRUE(lines[0].startsWith("Class: ")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "Name: browse_button");
    EXPECT_TRUE(lines[2].startsWith("Parent Class: ")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("Parent Name: ")) << lines[3].toStdString();
}

TEST_F(KelvraDisplayTest, TheGeometryIsRestoredOnTheNextStart)
{
    const ChildRun first = Run("place");
    ASSERT_TRUE(first.finished);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    const QString placed = first.said.value("geometry");
    ASSERT_FALSE(placed.isEmpty());

    const ChildRun second = Run("report");
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0);
    const QStringList was = placed.split(',');
    const QStringList now = second.said.value("geometry").split(',');
    ASSERT_EQ(now.size(), 4);
    EXPECT_EQ(now[2], was[2]);
    EXPECT_EQ(now[3], was[3]);
}

TEST_F(KelvraDisplayTest, ASegmentationFaultLeavesTheDumpItsSidecarAndTheLogLineAndStillKills)
{
    const ChildRun run = Run("crash");
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(run.crashed);
    const QString dump = Path("data-home/Ostrel/Ostrel Kelvra/kelvra.Qt.dmp");
    const QByteArray text = Read(dump);
    EXPECT_TRUE(text.startsWith("KVLDUMP 1\n")) << dump.toStdString();
    EXPECT_TRUE(text.contains("signal: 11"));
    EXPECT_TRUE(text.contains("backtrace:\n"));
    EXPECT_TRUE(text.contains("maps:\n"));
    EXPECT_TRUE(QFileInfo::exists(dump + ".pending"));
    EXPECT_TRUE(Read(Path("logs/run.log")).contains("CRASH DETECTED - Mini dump saved to: kelvra.Qt.dmp"));
}

// The program as shipped says nothing on stderr when nothing is wrong: no
// app that is not built, no debug line, no style sheet it cannot read.
TEST_F(KelvraDisplayTest, AStartWithTheShippedConfigurationPrintsNothingOnStderr)
{
    for (const char* name : {"kelvra.cfg", "kelvra_ui.xml", "kelvra_misc.xml"}) {
        QFile::remove(Path(name));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KELVRA_SHIPPED_CONFIG_DIR "/") + name, Path(name))) << name;
    }
    // The app plug-ins it names ship beside the program.
    for (const char* plugin : {KELVRA_SHIPPED_APPS})
        ASSERT_TRUE(QFile::link(QString::fromUtf8(plugin), Path(QFileInfo(QString::fromUtf8(plugin)).fileName())))
            << plugin;
    const ChildRun run = Run("tour");
    ASSERT_TRUE(run.finished);
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.said.value("editorpage"), "1");
    EXPECT_TRUE(run.err.trimmed().isEmpty()) << run.err.toStdString();
}

} // namespace
