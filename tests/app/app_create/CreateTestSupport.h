#pragma once

#include <Mavix/Core/Dispatch.h>
#include <app_create/pages/CreateMessages.h>
#include <app_create/pages/CreateView.h>
#include <app_create/pages/CreateViewController.h>
#include <app_create/pages/MainState.h>
#include <app_create/reconstruction/MachineRequirements.h>
#include <ui_base/dialog/TaskDialog.h>

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadialGradient>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <cmath>
#include <functional>
#include <memory>

namespace Kvl::AppCreate::Testing {

// Runs the main queue and the event loop a moment.
inline void Settle(int ms = 50)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        Mavix::Core::Testing::drainMainQueue(1000);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// Runs the event loop until the condition holds or the time is up.
inline bool WaitFor(const std::function<bool()>& condition, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        Mavix::Core::Testing::drainMainQueue(1000);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The controller's page initialised with its workflow; `view` holds the page
// from the start so that the caller deletes it even when a step fails.
inline bool InitializeCreatePage(CreateViewController& controller, QPointer<QWidget>& view, QString& error)
{
    view = controller.getView();
    if (!controller.GetCreateView()->Initialize(nullptr)) {
        error = QStringLiteral("the create view does not initialise");
        return false;
    }
    if (!controller.InitializeWorkflow()) {
        error = QStringLiteral("the create workflow does not initialise");
        return false;
    }
    return true;
}

// Clicks the button showing `text` on the next task dialog that runs modally
// (closes the dialog when it has none); `asked` tells it came.
inline void AnswerNextQuestion(const QString& text, bool& asked)
{
    auto* poll = new QTimer();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, text, &asked] {
        auto* dialog = qobject_cast<Kvl::UiBase::TaskDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        poll->stop();
        poll->deleteLater();
        asked = true;
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->isVisible() && button->text() == text) {
                button->click();
                return;
            }
        dialog->reject();
    });
    poll->start(10);
}

// Starts the state's project. A cloud project first asks where its photos
// come from; the question is answered with the local drive.
inline void StartProject(MainState& state, bool cloud)
{
    MainState::SetPhotoSourceAsker([](QWidget*, Kvl::Services::SCloudFile& chosen) {
        chosen = Kvl::Services::SCloudFile();
        return true;
    });
    state.Start(QVariant(cloud));
    MainState::SetPhotoSourceAsker({});
}

// The controller's page as the page tests open it: initialised, shown at
// 900 x 640 and started on its photos (the cloud's when `cloud`).
inline bool OpenCreatePage(CreateViewController& controller, QPointer<QWidget>& view, bool cloud, QString& error)
{
    if (!InitializeCreatePage(controller, view, error))
        return false;
    view->resize(900, 640);
    view->show();
    Settle();
    auto* state = qobject_cast<MainState*>(controller.GetCurrentState());
    if (state == nullptr) {
        error = QStringLiteral("the create page has no main state");
        return false;
    }
    StartProject(*state, cloud);
    return true;
}

// Records the workflow's messages and answers each at once.
class MessageRecorder {
public:
    MessageRecorder()
    {
        m_previous = SetMessageShower([this](QWidget*, const CreateMessage& message) {
            messages.append(message);
            return answer;
        });
    }
    ~MessageRecorder() { SetMessageShower(m_previous); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QList<CreateMessage> messages;
    int answer = Kvl::UiToolkit::EDialogResult_Ok;

private:
    MessageShower m_previous;
};

class FixedFigures : public IMachineFigures {
public:
    explicit FixedFigures(const MachineFigures& figures) : m_figures(figures) {}
    MachineFigures Measure() const override { return m_figures; }
    // Every folder has the machine's free space.
    std::optional<quint64> FreeDiskBytes(const QString&) const override { return m_figures.freeDiskBytes; }

private:
    MachineFigures m_figures;
};

// A machine that meets every requirement exactly at its threshold.
inline MachineFigures ThresholdMachine()
{
    MachineFigures figures;
    figures.systemMemoryBytes = MachineThresholds::kSystemMemoryBytes;
    figures.videoMemoryBytes = 4ull << 30;
    figures.processorCount = MachineThresholds::kProcessorCount;
    figures.openGlMajor = MachineThresholds::kOpenGlMajor;
    figures.openGlMinor = MachineThresholds::kOpenGlMinor;
    figures.openGlRenderer = QStringLiteral("Test renderer");
    figures.openGlVendor = QStringLiteral("Test vendor");
    figures.freeDiskBytes = MachineThresholds::kFreeDiskBytes;
    figures.workFolder = QStringLiteral("/tmp");
    figures.enginePath = QStringLiteral("/opt/engine/Z10A1.exe");
    figures.enginePresent = true;
    return figures;
}

// Installs fixed figures for the test's life.
class InjectedFigures {
public:
    explicit InjectedFigures(const MachineFigures& figures)
    {
        SetMachineFigures(std::make_shared<FixedFigures>(figures));
    }
    ~InjectedFigures() { SetMachineFigures(nullptr); }
    InjectedFigures(const InjectedFigures&) = delete;
    InjectedFigures& operator=(const InjectedFigures&) = delete;
};

// A photo of a shaded ball on a ground, seen from camera `index` of a ring:
// the ball's light and the ground's horizon move with the camera.
inline QImage RenderedPhoto(int index, int count, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(150, 180, 210));
    sky.setColorAt(1, QColor(90, 80, 70));
    painter.fillRect(image.rect(), sky);
    const double angle = 6.283185307179586 * index / qMax(count, 1);
    const QPointF centre(size.width() * (0.5 + 0.1 * std::sin(angle)), size.height() * 0.5);
    const double radius = size.height() * 0.3;
    QRadialGradient ball(centre + QPointF(radius * 0.4 * std::cos(angle), -radius * 0.4), radius * 1.3);
    ball.setColorAt(0, QColor(250, 230, 200));
    ball.setColorAt(1, QColor(120, 40, 30));
    painter.setBrush(ball);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(centre, radius, radius);
    painter.end();
    return image;
}

// Writes `count` rendered photos "photo_NN.jpg" into the folder; their paths.
inline QStringList WritePhotoSet(const QDir& folder, int count, const QSize& size = QSize(640, 480))
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = folder.filePath(QStringLiteral("photo_%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        QImageWriter writer(path, "jpeg");
        writer.setQuality(85);
        if (writer.write(RenderedPhoto(i, count, size)))
            paths.append(path);
    }
    return paths;
}

// A JPEG cut off halfway through its image data.
inline QString WriteTruncatedJpeg(const QDir& folder, const QString& name)
{
    const QString whole = folder.filePath(QStringLiteral("whole_") + name);
    QImageWriter writer(whole, "jpeg");
    if (!writer.write(RenderedPhoto(0, 1, QSize(320, 240))))
        return QString();
    QFile in(whole);
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = in.readAll();
    in.close();
    QFile::remove(whole);
    const QString path = folder.filePath(name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes.left(bytes.size() / 2)) != bytes.size() / 2)
        return QString();
    return path;
}

inline QString WriteTextFile(const QDir& folder, const QString& name, const QByteArray& text)
{
    const QString path = folder.filePath(name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        return QString();
    return path;
}

} // namespace Kvl::AppCreate::Testing
