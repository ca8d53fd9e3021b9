#pragma once

// What the tests of the real program on a screen share: the program started
// from a folder of its own, with a test configuration and per-user folders of
// its own, on an X display the test started (plain or with a compositing
// manager), and what a person sees of it there. A test using it defines
// KELVRA_PROGRAM, KVL_SCREEN_GRAB and KVL_ARTIFACT_DIR.
//
// With KVL_KELVRA_ROOT naming a root the Debian package is installed in
// (tests/install/clean_root.sh), the program is the installed /usr/bin/kelvra
// run inside that root instead, with the apps and configuration the package
// ships; the test's temporary folders must then be seen at the same paths
// inside the root (clean_root.sh's KVL_CLEAN_ROOT_SHARE and TMPDIR), and the
// display is the test's own, reached through its socket in the shared
// network namespace.
#include "FileSupport.h"
#include "PictureAnalysis.h"
#include "ScreenshotSupport.h"
#include "XDisplaySupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QSettings>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

namespace Kvl::TestSupport {

enum class EDesktop { ePlain, eComposited };

constexpr int kWindowLimitMs = 60000;
constexpr int kSettleLimitMs = 20000;
constexpr int kReactionLimitMs = 10000;
// The title bar the program draws itself, and the command bar along the bottom of the mesh view.
constexpr int kTitleBarHeight = 34;
constexpr int kCommandBarHeight = 90;
constexpr int kActionPanelWidth = 64;

const QColor kAccent(102, 174, 195); // the dashboard's large buttons

inline bool IsBlack(QRgb pixel)
{
    return qRed(pixel) < 14 && qGreen(pixel) < 14 && qBlue(pixel) < 14;
}

// The root the installed program runs in; empty for the build tree's program.
inline QString InstalledRoot()
{
    return qEnvironmentVariable("KVL_KELVRA_ROOT");
}

// The children of each process, read from /proc.
inline QHash<qint64, QList<qint64>> ProcessChildren()
{
    QHash<qint64, QList<qint64>> children;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number)
            continue;
        // The parent is the field after the command's closing bracket and the state.
        const QByteArray stat = ReadFile(QStringLiteral("/proc/%1/stat").arg(pid));
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children[fields[1].toLongLong()].append(pid);
    }
    return children;
}

// The process's ids in the PID namespaces it belongs to, outermost first:
// the last is the one it knows itself by.
inline QList<qint64> NamespacePids(qint64 pid)
{
    QList<qint64> pids;
    for (const QByteArray& line : ReadFile(QStringLiteral("/proc/%1/status").arg(pid)).split('\n'))
        if (line.startsWith("NSpid:"))
            for (const QByteArray& field : line.mid(6).simplified().split(' '))
                pids.append(field.toLongLong());
    return pids;
}

// The descendants of the process, nearest first.
inline QList<qint64> Descendants(qint64 pid)
{
    const QHash<qint64, QList<qint64>> children = ProcessChildren();
    QList<qint64> found = children.value(pid);
    for (int i = 0; i < found.size() && found.size() < 10000; ++i)
        found += children.value(found[i]);
    return found;
}

inline QString DesktopName(EDesktop desktop)
{
    return desktop == EDesktop::ePlain ? QStringLiteral("PlainX") : QStringLiteral("Composited");
}

// How a test wants its program session.
struct KelvraSessionOptions {
    QSize screen;
    // Pictures are kept as <pictures>_<desktop>_<name>.png.
    QString pictures;
    // A person who has seen the welcome screen once and asked not to see it
    // again; otherwise the per-user folders have never seen the program.
    bool welcomeSeen = true;
    // The user's folders, where the file dialog starts, are the test's own.
    bool ownHome = true;
    // Plug-in files placed beside the program and named in its configuration.
    QStringList apps = {};
    // More of the program's environment, as NAME=value.
    QStringList environment = {};
};

class KelvraSession {
public:
    KelvraSession(EDesktop desktop, KelvraSessionOptions options) : m_desktop(desktop), m_options(std::move(options)) {}
    KelvraSession(const KelvraSession&) = delete;
    KelvraSession& operator=(const KelvraSession&) = delete;

    virtual ~KelvraSession()
    {
        KillProgram();
        m_display.Stop();
    }

    // The program's process id as the program knows it, which its windows
    // carry; inside a root that is its id in the root's PID namespace, once
    // the program has started there (-1 before).
    qint64 ProgramPid()
    {
        if (!m_program)
            return -1;
        if (InstalledRoot().isEmpty())
            return m_program->processId();
        if (m_programPid > 0)
            return m_programPid;
        // The nearest one of that name: a child the program forks bears its name until it runs another.
        for (const qint64 pid : Descendants(m_program->processId())) {
            const QList<qint64> pids = NamespacePids(pid);
            if (pids.size() >= 2 && ReadFile(QStringLiteral("/proc/%1/comm").arg(pid)).trimmed() == "kelvra") {
                m_programPid = pids.back();
                break;
            }
        }
        return m_programPid;
    }

    // Kills the program, as a crash or a power cut ends it, and waits until it is gone.
    void KillProgram()
    {
        if (!m_program || m_program->state() == QProcess::NotRunning)
            return;
        if (!InstalledRoot().isEmpty()) {
            // The first process of the root's PID namespace takes every other
            // one there with it; the runner outside then unmounts and ends.
            for (const qint64 pid : Descendants(m_program->processId())) {
                const QList<qint64> pids = NamespacePids(pid);
                if (pids.size() >= 2 && pids.back() == 1)
                    ::kill(pid_t(pid), SIGKILL);
            }
            if (m_program->waitForFinished(kReactionLimitMs))
                return;
        }
        m_program->kill();
        m_program->waitForFinished(5000);
    }

    // The display and the program's folder; fatal failures when either cannot be had.
    void Prepare()
    {
        ASSERT_TRUE(m_folder.isValid());
        QString why;
        ASSERT_TRUE(m_display.Start(m_options.screen, &why)) << why.toStdString();
        if (m_desktop == EDesktop::eComposited) {
            ASSERT_TRUE(m_display.StartCompositor(&why)) << why.toStdString();
        }
        if (!InstalledRoot().isEmpty()) {
            // The installed program with the apps its package names; the
            // user's configuration adds the log.
            ASSERT_TRUE(QDir().mkpath(Path("config-home/kelvra")));
            ASSERT_TRUE(WriteFile(Path("config-home/kelvra/kelvra.cfg"),
                                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kelvra version=\"1\">\n  <log><folder>"
                                      + Path("logs").toUtf8()
                                      + "</folder><file>run.log</file><level>info</level></log>\n</kelvra>\n"));
            if (m_options.welcomeSeen)
                UserSettings()->setValue(QStringLiteral("General/DontShowWelcomeScreen"), true);
            return;
        }
        ASSERT_TRUE(QFile::copy(QStringLiteral(KELVRA_PROGRAM), Path("kelvra")));
        QFile::setPermissions(Path("kelvra"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QByteArray apps;
        for (const QString& plugin : m_options.apps) {
            const QFileInfo file(plugin);
            ASSERT_TRUE(QFile::copy(plugin, Path(file.fileName()))) << plugin.toStdString();
            // The configuration names an app by its bare name; the loader adds "lib" and ".so".
            apps += "<app>" + file.completeBaseName().mid(3).toUtf8() + "</app>";
        }
        ASSERT_TRUE(WriteFile(Path("kelvra.cfg"),
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kelvra version=\"1\">\n  <apps>" + apps
                                  + "</apps>\n"
                                    "  <log><folder>"
                                  + Path("logs").toUtf8()
                                  + "</folder><file>run.log</file><level>info</level></log>\n</kelvra>\n"));
        if (m_options.welcomeSeen)
            UserSettings()->setValue(QStringLiteral("General/DontShowWelcomeScreen"), true);
    }

    // The end of what the program wrote on stderr, for a failed test's log.
    std::string ProgramErrors() const { return ReadFile(Path("kelvra.err")).right(3000).toStdString(); }

    QString Path(const QString& name) const { return m_folder.filePath(name); }

    // Where the program reads its platform services file: beside the program.
    QString ServicesFile() const
    {
        return InstalledRoot().isEmpty() ? Path("platform_services.ini")
                                         : InstalledRoot() + QStringLiteral("/usr/bin/platform_services.ini");
    }

    // The per-user settings the program reads, in the file it reads them from.
    std::unique_ptr<QSettings> UserSettings() const
    {
        return std::make_unique<QSettings>(Path("config-home/Ostrel/Ostrel Kelvra.conf"), QSettings::IniFormat);
    }

    // A copy of the scanned bunny in the test's folder, so that the program may write next to it.
    QString Bunny() const
    {
        const QString path = Path("models/bunny.ply");
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!QFileInfo::exists(path))
            QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.ply"), path);
        return path;
    }

    // Starts the program and waits until its main window shows: the largest
    // of its windows of at least `smallest` (smaller ones are its dialogs).
    bool Launch(const QStringList& arguments, const QSize& smallest, QString* why)
    {
        m_program = std::make_unique<QProcess>();
        m_programPid = -1;
        QProcessEnvironment env = m_display.Environment();
        if (InstalledRoot().isEmpty())
            env.insert(QStringLiteral("LD_LIBRARY_PATH"), QFileInfo(QStringLiteral(KELVRA_PROGRAM)).absolutePath());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Path("config-home"));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), Path("config-dirs"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), Path("data-home"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path("runtime"));
        if (m_options.ownHome) {
            env.insert(QStringLiteral("HOME"), Path("home"));
            QDir().mkpath(Path("home/Documents"));
        }
        for (const QString& setting : m_options.environment)
            env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
        QDir().mkpath(Path("runtime"));
        QFile::setPermissions(Path("runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_program->setProcessEnvironment(env);
        m_program->setWorkingDirectory(m_folder.path());
        // To files: a program that fills a pipe nobody reads would stop.
        m_program->setStandardOutputFile(Path("kelvra.out"));
        m_program->setStandardErrorFile(Path("kelvra.err"));
        if (InstalledRoot().isEmpty())
            m_program->start(Path("kelvra"), arguments);
        else
            m_program->start(QStringLiteral("bash"), InRootCommand(env, arguments));
        if (!m_program->waitForStarted(kWindowLimitMs)) {
            *why = QStringLiteral("kelvra did not start: ") + m_program->errorString();
            return false;
        }
        QElapsedTimer timer;
        timer.start();
        while (m_window.isEmpty() && timer.elapsed() < kWindowLimitMs && m_program->state() == QProcess::Running) {
            for (const XWindow& window : m_display.WindowsOf(ProgramPid())) {
                if (window.geometry.width() >= smallest.width() && window.geometry.height() >= smallest.height()
                    && qint64(window.geometry.width()) * window.geometry.height()
                           > qint64(m_window.width()) * m_window.height()) {
                    m_window = window.geometry;
                    m_windowId = window.id;
                }
            }
            if (m_window.isEmpty())
                QThread::msleep(200);
        }
        if (m_window.isEmpty()) {
            *why = m_program->state() == QProcess::Running
                       ? QStringLiteral("no window of kelvra came up on the screen in %1 s").arg(kWindowLimitMs / 1000)
                       : QStringLiteral("kelvra ended before it showed a window (exit code %1)")
                             .arg(m_program->exitCode());
            return false;
        }
        WaitUntilTheWindowStays();
        return true;
    }

    // The runner's arguments that start the installed program inside the
    // root, in the test's folder, with the environment the test gave it
    // (the runner starts from an empty one).
    QStringList InRootCommand(const QProcessEnvironment& env, const QStringList& arguments) const
    {
        QStringList command{QStringLiteral(KVL_TEST_DATA_DIR "/../install/clean_root.sh"),
                            QStringLiteral("run"),
                            InstalledRoot(),
                            QStringLiteral("/bin/sh"),
                            QStringLiteral("-c"),
                            QStringLiteral("cd \"$1\" || exit 1; shift; \"$@\"; exit $?"),
                            QStringLiteral("sh"),
                            m_folder.path(),
                            QStringLiteral("env")};
        for (const QString& name : env.keys())
            if (name == QLatin1String("DISPLAY") || name == QLatin1String("HOME") || name.startsWith("XDG_")
                || name == QLatin1String("DBUS_SESSION_BUS_ADDRESS"))
                command << name + QLatin1Char('=') + env.value(name);
        return command << QStringLiteral("/usr/bin/kelvra") << arguments;
    }

    // A window first maps where the system puts it and then moves to the
    // geometry the program restores: its place is taken once it stays put.
    void WaitUntilTheWindowStays()
    {
        QElapsedTimer timer;
        timer.start();
        QRect last = m_window;
        while (timer.elapsed() < kWindowLimitMs) {
            QThread::msleep(300);
            QRect now;
            if (!m_display.Geometry(m_windowId, &now) || now.isEmpty())
                break;
            if (now == last)
                break;
            last = now;
        }
        m_window = last;
    }

    // The screen now; a null image when it cannot be read (m_grabProblem says why).
    QImage Grab() { return m_display.Screen(QStringLiteral(KVL_SCREEN_GRAB), &m_grabProblem); }

    // The screen once the area stopped changing, or as it is when the limit is reached.
    QImage Settled(const QRect& area, int limitMs = kSettleLimitMs)
    {
        QElapsedTimer timer;
        timer.start();
        QImage last = Grab();
        while (!last.isNull() && timer.elapsed() < limitMs) {
            QThread::msleep(300);
            const QImage now = Grab();
            if (now.isNull() || ShareChanged(last, now, area, 8) < 0.0005)
                return now;
            last = now;
        }
        return last;
    }

    // The screen once the window has found its place and is drawn, or a null
    // image when the screen cannot be read (m_grabProblem says why). The
    // window may be placed again after it first shows (the program restores
    // its last geometry; on a loaded machine its first place can last
    // seconds), and a compositor may show the mapped window's place in one
    // colour for a while before it draws it: neither is yet the window.
    QImage SettledWindow()
    {
        QElapsedTimer timer;
        timer.start();
        QImage shown;
        QRect placed;
        // A place is taken once the window is still there a moment after its
        // picture settled.
        constexpr int kStillMs = 1000;
        do {
            if (m_display.Geometry(m_windowId, &placed) && !placed.isEmpty())
                m_window = placed;
            shown = Settled(m_window);
            QThread::msleep(kStillMs);
        } while (timer.elapsed() < kWindowLimitMs && m_display.Geometry(m_windowId, &placed) && placed != m_window);
        if (!shown.isNull() && IsOneColour(shown, m_window)) {
            QImage drawn;
            if (WaitForScreen([this](const QImage& image) { return !IsOneColour(image, m_window); }, kWindowLimitMs,
                              &drawn))
                shown = Settled(m_window);
        }
        return shown;
    }

    // Whether every pixel of the area is within a few levels of its first.
    static bool IsOneColour(const QImage& image, const QRect& area)
    {
        const QRect inside = area.intersected(image.rect());
        if (inside.isEmpty())
            return true;
        const QRgb first = image.pixel(inside.topLeft());
        for (int y = inside.top(); y <= inside.bottom(); y += 4)
            for (int x = inside.left(); x <= inside.right(); x += 4)
                if (ChannelDistance(image.pixel(x, y), first) > 8)
                    return false;
        return true;
    }

    // Grabs the screen until `shown` holds for it or the limit passes; the last picture either way.
    bool WaitForScreen(const std::function<bool(const QImage&)>& shown, int limitMs, QImage* last)
    {
        QElapsedTimer timer;
        timer.start();
        do {
            *last = Grab();
            if (!last->isNull() && shown(*last))
                return true;
            QThread::msleep(200);
        } while (timer.elapsed() < limitMs);
        return false;
    }

    // Where the program's window stands now; null when that cannot be read.
    virtual QRect CurrentPlace() const
    {
        QRect now;
        return m_display.Geometry(m_windowId, &now) ? now : QRect();
    }

    // Waits as WaitForScreen does, judging each picture where the window
    // stands then: on a loaded machine the window can stay for seconds at
    // its first place before it moves to the one the program gives it.
    bool WaitForWindow(const std::function<bool(const QImage&)>& shown, int limitMs, QImage* last)
    {
        return WaitForScreen(
            [&](const QImage& image) {
                const QRect now = CurrentPlace();
                if (!now.isEmpty())
                    m_window = now;
                return shown(image);
            },
            limitMs, last);
    }

    // Whether the window is gone from the screen within the limit.
    bool WaitUntilGone(const QString& id)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < kReactionLimitMs) {
            bool gone = true;
            for (const XWindow& window : m_display.WindowsOf(ProgramPid()))
                gone = gone && window.id != id;
            if (gone)
                return true;
            QThread::msleep(200);
        }
        return false;
    }

    // Does what `act` does (a click, a key) and waits for a window of the
    // program that was not there before, at least of the size given (a
    // question is smaller than a dialog); an empty id when none came up.
    XWindow NewWindowAfter(const std::function<bool()>& act, const QSize& least = QSize(200, 100),
                           int limitMs = kReactionLimitMs)
    {
        const QStringList before = WindowIds();
        if (!act())
            return XWindow();
        return WindowNotIn(before, least, limitMs);
    }

    // The program's windows now.
    QStringList WindowIds()
    {
        QStringList ids;
        for (const XWindow& window : m_display.WindowsOf(ProgramPid()))
            ids << window.id;
        return ids;
    }

    // A window of at least `least` that was not among `before`, once it
    // shows within `limitMs`; none when it does not.
    XWindow WindowNotIn(const QStringList& before, const QSize& least, int limitMs)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            // The last new one listed, as the window system stacks them.
            XWindow shown;
            for (const XWindow& window : m_display.WindowsOf(ProgramPid()))
                if (!before.contains(window.id) && window.geometry.width() >= least.width()
                    && window.geometry.height() >= least.height())
                    shown = window;
            if (!shown.id.isEmpty() || timer.elapsed() >= limitMs)
                return shown;
            QThread::msleep(200);
        }
    }

    // True once the mesh view shows: the dashboard has gone and a model
    // covers a good part of the view's middle.
    bool ShowsAModel(const QImage& image) const
    {
        const QRect view = View();
        const QRect middle(view.center() - QPoint(view.width() / 4, view.height() / 4),
                           QSize(view.width() / 2, view.height() / 2));
        return OpenButton(image).isNull() && !IsBlack(ViewBackground(image))
               && ShareMatching(image, middle, ModelPixels(image)) > 0.05;
    }

    // Keeps the picture under a name that says which desktop it is of; its path, for messages.
    std::string Keep(const QImage& image, const QString& name)
    {
        // The installed program's pictures stand apart from the build tree's.
        const QString fileName = QStringLiteral("%1%2_%3_%4")
                                     .arg(InstalledRoot().isEmpty() ? QString() : QStringLiteral("installed_"),
                                          m_options.pictures, DesktopName(m_desktop), name);
        Kvl::TestSupport::Keep(image, fileName);
        return ArtifactPath(fileName + QStringLiteral(".png")).toStdString();
    }

    // The window below its title bar.
    QRect Page() const { return m_window.adjusted(0, kTitleBarHeight, 0, 0); }

    QRect TitleBar() const { return QRect(m_window.left(), m_window.top(), m_window.width(), kTitleBarHeight - 4); }

    // The mesh view without the title bar, the command bar along its bottom and
    // the editor's action panel along its left.
    QRect View() const { return m_window.adjusted(kActionPanelWidth, kTitleBarHeight, -8, -kCommandBarHeight); }

    // The view's background: the colour of its top-left corner.
    QRgb ViewBackground(const QImage& image) const { return image.pixel(View().topLeft() + QPoint(4, 4)); }

    // Pixels of the model: anything far from the view's background.
    // What differs from the view's background and is not the ground the view
    // shows by default: the ground disc and the shadow on it keep the disc's
    // cool tint (blue above green above red), the shaded model is grey.
    std::function<bool(QRgb)> ModelPixels(const QImage& image) const
    {
        const QRgb background = ViewBackground(image);
        return [background](QRgb pixel) {
            const bool ground =
                qBlue(pixel) - qRed(pixel) >= 3 && qBlue(pixel) >= qGreen(pixel) && qGreen(pixel) >= qRed(pixel);
            return ChannelDistance(pixel, background) > 30 && !ground;
        };
    }

    // The dashboard's Open button: the largest area of the accent colour; null when there is none.
    QRect OpenButton(const QImage& image) const
    {
        const QVector<Blob> blobs = FindBlobs(
            image, Page(), [](QRgb pixel) { return ChannelDistance(pixel, kAccent.rgb()) <= 10; }, 2000);
        return blobs.isEmpty() ? QRect() : blobs.front().box;
    }

    EDesktop m_desktop;
    KelvraSessionOptions m_options;
    QTemporaryDir m_folder;
    XDisplay m_display;
    std::unique_ptr<QProcess> m_program;
    qint64 m_programPid = -1;
    QRect m_window;
    QString m_windowId;
    QString m_grabProblem;
};

// A fixture running each scenario once on a plain X server and once with a
// compositing manager; a failed test's log ends with what the program wrote on stderr.
template<class Session>
class KelvraSessionTest : public ::testing::TestWithParam<EDesktop>, protected Session {
protected:
    KelvraSessionTest() : Session(this->GetParam()) {}

    void SetUp() override { this->Prepare(); }

    void TearDown() override
    {
        if (this->HasFailure())
            std::cerr << "What kelvra wrote on stderr (the end):\n" << this->ProgramErrors() << '\n';
    }
};

} // namespace Kvl::TestSupport
