#pragma once

// An X display of the test's own, looked at and worked as a person would:
// an Xvfb server (with a compositing manager when asked), the screen read
// from the root window by kvl_screen_grab, and real pointer and key input
// sent through the XTEST extension with `xdotool`.
#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>

#include <memory>

namespace Kvl::TestSupport {

constexpr int kXStartLimitMs = 15000;
constexpr int kXToolLimitMs = 60000;
// Longer than any test keeps its display.
constexpr int kXServerLifeSeconds = 900;
// Far above any screen the tests use: a BMP of 8192 x 8192 pixels, 32 bits each.
constexpr qint64 kMaxScreenBytes = qint64(8192) * 8192 * 4 + 1024;

// Ends a helper program: asked first, then made to.
inline void EndProgram(QProcess& program)
{
    if (program.state() == QProcess::NotRunning)
        return;
    program.terminate();
    if (!program.waitForFinished(5000)) {
        program.kill();
        program.waitForFinished(5000);
    }
}

// A window on the display and where it stands on the screen.
struct XWindow {
    QString id;
    QRect geometry;
};

class XDisplay {
public:
    XDisplay() = default;
    ~XDisplay() { Stop(); }
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // Starts a server on a display number it finds free itself; false with the
    // reason when it does not come up.
    bool Start(const QSize& size, QString* why)
    {
        m_server = std::make_unique<QProcess>();
        m_server->setProcessChannelMode(QProcess::SeparateChannels);
        // -displayfd 1: the server picks a free number and writes it on stdout.
        // Under `timeout`, so that a server left behind by a test that was
        // killed ends by itself, and the programs on it with it.
        m_server->start(QStringLiteral("timeout"),
                        {QStringLiteral("--kill-after=5"), QString::number(kXServerLifeSeconds), QStringLiteral("Xvfb"),
                         QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                         QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("+extension"),
                         QStringLiteral("Composite")});
        if (!m_server->waitForStarted(kXStartLimitMs))
            return Fail(why, QStringLiteral("Xvfb did not start: ") + m_server->errorString());
        QElapsedTimer timer;
        timer.start();
        QByteArray said;
        while (!said.contains('\n') && timer.elapsed() < kXStartLimitMs) {
            if (!m_server->waitForReadyRead(500) && m_server->state() == QProcess::NotRunning)
                break;
            said += m_server->readAllStandardOutput();
        }
        bool numbered = false;
        const int number = said.trimmed().toInt(&numbered);
        if (!numbered)
            return Fail(why, QStringLiteral("Xvfb named no display: ") + QString::fromLocal8Bit(said)
                                 + QString::fromLocal8Bit(m_server->readAllStandardError()));
        m_name = QStringLiteral(":%1").arg(number);
        return true;
    }

    // Starts xcompmgr on the display and waits until it owns the compositing
    // selection, so that every window drawn after this is composited.
    bool StartCompositor(QString* why)
    {
        m_compositor = std::make_unique<QProcess>();
        m_compositor->setProcessEnvironment(Environment());
        m_compositor->start(QStringLiteral("xcompmgr"), QStringList());
        if (!m_compositor->waitForStarted(kXStartLimitMs))
            return Fail(why, QStringLiteral("xcompmgr did not start: ") + m_compositor->errorString());
        // The manager announces itself by owning _NET_WM_CM_S0; xdotool cannot
        // ask for that, so the wait is for it to stay running a moment.
        if (m_compositor->waitForFinished(1000))
            return Fail(why, QStringLiteral("xcompmgr ended at once: ")
                                 + QString::fromLocal8Bit(m_compositor->readAllStandardError()));
        return true;
    }

    // Starts openbox on the display and waits until it manages windows: it
    // makes the windows of its own popups, of class "OPENBOX_...", once it
    // has taken the display over.
    bool StartWindowManager(QString* why)
    {
        m_windowManager = std::make_unique<QProcess>();
        m_windowManager->setProcessEnvironment(Environment());
        m_windowManager->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!m_windowManager->waitForStarted(kXStartLimitMs))
            return Fail(why, QStringLiteral("openbox did not start: ") + m_windowManager->errorString());
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < kXStartLimitMs) {
            QByteArray found;
            if (XDoTool({QStringLiteral("search"), QStringLiteral("--classname"), QStringLiteral("^OPENBOX_")}, &found)
                && !found.trimmed().isEmpty())
                return true;
            if (m_windowManager->state() == QProcess::NotRunning)
                break;
            QThread::msleep(100);
        }
        return Fail(why, QStringLiteral("openbox did not come up: ")
                             + QString::fromLocal8Bit(m_windowManager->readAllStandardError()));
    }

    void Stop()
    {
        if (m_windowManager)
            EndProgram(*m_windowManager);
        m_windowManager.reset();
        if (m_compositor)
            EndProgram(*m_compositor);
        m_compositor.reset();
        if (m_server)
            EndProgram(*m_server);
        m_server.reset();
    }

    QString Name() const { return m_name; }

    // The environment of a program that is to run on this display only.
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_name);
        env.remove(QStringLiteral("XAUTHORITY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return env;
    }

    // The whole screen as it shows, read by the grabber program; a null
    // image and the reason when it cannot be read.
    QImage Screen(const QString& grabber, QString* why = nullptr) const
    {
        QByteArray picture;
        if (!RunTool(grabber, {}, &picture, why))
            return QImage();
        QImage image = QImage::fromData(picture, "BMP");
        if (image.isNull())
            Fail(why, QStringLiteral("the screen picture (%1 bytes) could not be decoded").arg(picture.size()));
        return image;
    }

    // Runs xdotool with the arguments; its output goes to `out` when given.
    bool XDoTool(const QStringList& arguments, QByteArray* out = nullptr, QString* why = nullptr) const
    {
        return RunTool(QStringLiteral("xdotool"), arguments, out, why);
    }

    bool MoveTo(const QPoint& point) const
    {
        return XDoTool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
    }

    bool Press(int button) const { return XDoTool({QStringLiteral("mousedown"), QString::number(button)}); }
    bool Release(int button) const { return XDoTool({QStringLiteral("mouseup"), QString::number(button)}); }

    bool Click(const QPoint& point, int button = 1, int times = 1) const
    {
        return XDoTool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
                        QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(times),
                        QStringLiteral("--delay"), QStringLiteral("80"), QString::number(button)});
    }

    // Turns the wheel by `notches`: away from the user (button 4) when positive.
    bool Wheel(const QPoint& point, int notches) const
    {
        return XDoTool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
                        QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(qAbs(notches)),
                        QStringLiteral("--delay"), QStringLiteral("120"),
                        notches > 0 ? QStringLiteral("4") : QStringLiteral("5")});
    }

    bool Key(const QString& keys) const { return XDoTool({QStringLiteral("key"), keys}); }

    // Types the text key by key into the window that has the keyboard.
    bool Type(const QString& text) const
    {
        return XDoTool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    }

    // xdotool's commands for a drag: press the button at the path's first
    // point, move through every point with a pause between moves, as a hand
    // does, and let go at the last, after holding still there for `holdMs`
    // (one pause when negative).
    static QStringList DragCommands(int button, const QVector<QPoint>& path, int pauseMs, int holdMs = -1)
    {
        if (path.isEmpty())
            return {};
        QStringList commands{QStringLiteral("mousemove"), QString::number(path.front().x()),
                             QString::number(path.front().y()), QStringLiteral("mousedown"), QString::number(button)};
        const QString pause = QString::number(pauseMs / 1000.0, 'f', 3);
        for (const QPoint& point : path) {
            commands << QStringLiteral("sleep") << pause << QStringLiteral("mousemove") << QString::number(point.x())
                     << QString::number(point.y());
        }
        const QString hold = holdMs < 0 ? pause : QString::number(holdMs / 1000.0, 'f', 3);
        commands << QStringLiteral("sleep") << hold << QStringLiteral("mouseup") << QString::number(button);
        return commands;
    }

    bool Drag(int button, const QVector<QPoint>& path, int pauseMs) const
    {
        return !path.isEmpty() && XDoTool(DragCommands(button, path, pauseMs));
    }

    // Starts xdotool and returns at once, so that the screen can be looked at
    // while it works; null when it did not start.
    std::unique_ptr<QProcess> BeginXDoTool(const QStringList& arguments) const
    {
        auto tool = std::make_unique<QProcess>();
        tool->setProcessEnvironment(Environment());
        tool->start(QStringLiteral("xdotool"), arguments);
        if (!tool->waitForStarted(kXStartLimitMs))
            return nullptr;
        return tool;
    }

    // The windows of the process that are mapped, with their places on the screen.
    QVector<XWindow> WindowsOf(qint64 pid) const
    {
        QByteArray ids;
        QVector<XWindow> windows;
        if (!XDoTool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                      QString::number(pid)},
                     &ids))
            return windows;
        for (const QByteArray& id : ids.split('\n')) {
            if (id.trimmed().isEmpty())
                continue;
            XWindow window{QString::fromLatin1(id.trimmed()), QRect()};
            if (Geometry(window.id, &window.geometry))
                windows.append(window);
        }
        return windows;
    }

    // The window's title, as the window list shows it; empty when it has none.
    QString Title(const QString& window) const
    {
        QByteArray said;
        if (!XDoTool({QStringLiteral("getwindowname"), window}, &said))
            return QString();
        return QString::fromUtf8(said).trimmed();
    }

    bool Geometry(const QString& window, QRect* geometry) const
    {
        QByteArray said;
        if (!XDoTool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}, &said))
            return false;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        for (const QByteArray& line : said.split('\n')) {
            const QList<QByteArray> pair = line.trimmed().split('=');
            if (pair.size() != 2)
                continue;
            const int value = pair[1].toInt();
            if (pair[0] == "X")
                x = value;
            else if (pair[0] == "Y")
                y = value;
            else if (pair[0] == "WIDTH")
                width = value;
            else if (pair[0] == "HEIGHT")
                height = value;
        }
        *geometry = QRect(x, y, width, height);
        return width > 0 && height > 0;
    }

private:
    bool RunTool(const QString& program, const QStringList& arguments, QByteArray* out, QString* why) const
    {
        if (m_name.isEmpty())
            return Fail(why, QStringLiteral("no display to run %1 on").arg(program));
        QProcess tool;
        tool.setProcessEnvironment(Environment());
        tool.start(program, arguments);
        if (!tool.waitForStarted(kXStartLimitMs))
            return Fail(why, QStringLiteral("%1 did not start: %2").arg(program, tool.errorString()));
        QByteArray said;
        QElapsedTimer timer;
        timer.start();
        while (tool.state() != QProcess::NotRunning && timer.elapsed() < kXToolLimitMs) {
            tool.waitForFinished(100);
            said += tool.readAllStandardOutput();
            if (said.size() > kMaxScreenBytes) {
                EndProgram(tool);
                return Fail(why, QStringLiteral("%1 wrote more than %2 bytes").arg(program).arg(kMaxScreenBytes));
            }
        }
        if (tool.state() != QProcess::NotRunning) {
            EndProgram(tool);
            return Fail(why, QStringLiteral("%1 did not finish in %2 s").arg(program).arg(kXToolLimitMs / 1000));
        }
        said += tool.readAllStandardOutput();
        if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
            return Fail(why, QStringLiteral("%1 %2 failed: %3")
                                 .arg(program, arguments.mid(0, 3).join(QLatin1Char(' ')),
                                      QString::fromLocal8Bit(tool.readAllStandardError())));
        if (out != nullptr)
            *out = said;
        return true;
    }

    static bool Fail(QString* why, const QString& reason)
    {
        if (why != nullptr)
            *why = reason;
        return false;
    }

    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_compositor;
    std::unique_ptr<QProcess> m_windowManager;
    QString m_name;
};

} // namespace Kvl::TestSupport
