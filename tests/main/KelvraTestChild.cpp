// The program as the display tests run it: its own start-up, with a scenario
// (named by KVL_CHILD_SCENARIO) played on the shown window. Results go to
// stdout as "key=value" lines; pictures to KVL_CHILD_PICTURE.
#include <app_service/service/ShutdownProtocol.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_toolkit/frame/MainPanel.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_toolkit/stack/StackedWidget.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <KvlMainWindow.h>
#include <ProgramStartup.h>
#include <csignal>
#include <memory>

namespace {

using Kvl::KvlMainWindow;

void Say(const QString& key, const QVariant& value)
{
    QTextStream out(stdout);
    out << key << '=' << value.toString() << '\n';
    out.flush();
}

class Refusal : public Kvl::Services::ShutdownProtocol {
public:
    bool canShutdown() override { return false; }
};

void KeepPicture(KvlMainWindow& window)
{
    const QString path = qEnvironmentVariable("KVL_CHILD_PICTURE");
    if (path.isEmpty())
        return;
    QTest::qWait(700);
    // From the screen: the title bar's controls float in windows of their own.
    const QRect frame = window.frameGeometry();
    const QImage picture =
        window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    Say(QStringLiteral("picture"), picture.save(path) ? path : QString());
}

// The dashboard's own: a flyout of the editor has a browse button too.
QWidget* DashboardOpenButton(KvlMainWindow& window)
{
    QWidget* dashboard = window.Pages()->widget(KvlMainWindow::DASHBOARD_PAGE);
    return dashboard != nullptr ? dashboard->findChild<QWidget*>(QStringLiteral("browse_button")) : nullptr;
}

void ReportWindow(KvlMainWindow& window)
{
    Kvl::UiToolkit::StackedWidget* pages = window.Pages();
    Say(QStringLiteral("frameless"), window.windowFlags().testFlag(Qt::FramelessWindowHint));
    Say(QStringLiteral("panel"), window.GetMainPanel() != nullptr && window.GetMainPanel()->isVisible());
    Say(QStringLiteral("page"), pages->currentIndex());
    Say(QStringLiteral("pagename"),
        pages->currentWidget() != nullptr ? pages->currentWidget()->objectName() : QString());
    const auto rectText = [](const QRect& r) {
        return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    Say(QStringLiteral("geometry"), rectText(window.geometry()));
    // Where the dashboard's Open button stands in the window, for the picture;
    // the editor's hidden panels have browse buttons of their own.
    for (const QWidget* open : window.findChildren<QWidget*>(QStringLiteral("browse_button")))
        if (open->isVisible())
            Say(QStringLiteral("openbutton"), rectText(QRect(open->mapTo(&window, QPoint(0, 0)), open->size())));
}

Kvl::UiBase::TaskDialog* ShownTaskDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<Kvl::UiBase::TaskDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Says the texts of every message the window shows, as "message<n>", and
// closes each with its button; done once no new one comes for a while.
void AnswerMessages()
{
    int count = 0;
    while (QTest::qWaitFor([] { return ShownTaskDialog() != nullptr; }, count == 0 ? 10000 : 3000)) {
        Kvl::UiBase::TaskDialog* dialog = ShownTaskDialog();
        QStringList texts;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts << label->text();
        Say(QStringLiteral("message%1").arg(++count), texts.join(QLatin1Char('|')));
        QPushButton* button = dialog->findChild<QPushButton*>();
        if (button != nullptr && button->isVisible())
            button->click();
        else
            dialog->reject();
        (void)QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 2000);
    }
    Say(QStringLiteral("messages"), count);
}

// Ctrl+D with the mouse over the dashboard's Open button: says what the
// inspector's box shows ("inspected", its lines joined by '|'; empty when
// none came) and closes it.
void Inspect(KvlMainWindow& window)
{
    QWidget* open = DashboardOpenButton(window);
    Say(QStringLiteral("inspectable"), open != nullptr && open->isVisible());
    if (open == nullptr)
        return;
    // No window manager need run: the window is made the active one itself.
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window, 3000);
    QCursor::setPos(open->mapToGlobal(open->rect().center()));
    (void)QTest::qWaitFor([&] { return QApplication::widgetAt(QCursor::pos()) == open; }, 3000);
    const QWidget* under = QApplication::widgetAt(QCursor::pos());
    Say(QStringLiteral("undermouse"), under != nullptr ? under->objectName() : QString());
    QString text;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&text] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
                text = box->text();
                box->reject();
            }
    });
    poll.start();
    QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &window, Qt::Key_D,
                    Qt::ControlModifier);
    QTest::qWait(500);
    poll.stop();
    Say(QStringLiteral("inspected"), text.replace(QLatin1Char('\n'), QLatin1Char('|')));
}

void Play(const QByteArray& scenario, KvlMainWindow& window)
{
    if (!QTest::qWaitForWindowExposed(&window, 10000))
        Say(QStringLiteral("exposed"), false);
    if (scenario == "tour") {
        ReportWindow(window);
        KeepPicture(window);
        window.showEditorView();
        Say(QStringLiteral("editorpage"), window.Pages()->currentIndex());
    } else if (scenario == "open") {
        const bool loaded = QTest::qWaitFor(
            [&] { return window.Editor()->getScene3D() != nullptr && !window.Editor()->isIOInProgress(); }, 30000);
        Say(QStringLiteral("opened"), loaded);
        ReportWindow(window);
        KeepPicture(window);
    } else if (scenario == "messages") {
        AnswerMessages();
        (void)QTest::qWaitFor([&] { return !window.Editor()->isIOInProgress(); }, 30000);
        Say(QStringLiteral("opened"), window.Editor()->getScene3D() != nullptr);
        ReportWindow(window);
    } else if (scenario == "veto") {
        auto refusal = std::make_shared<Refusal>();
        window.addShutdownProtocolDelegate(refusal);
        window.close();
        QApplication::processEvents();
        Say(QStringLiteral("kept"), window.isVisible());
        window.removeShutdownProtocolDelegate(refusal);
    } else if (scenario == "place") {
        window.move(60, 50);
        window.resize(1000, 740);
        QTest::qWait(300);
        ReportWindow(window);
    } else if (scenario == "report") {
        ReportWindow(window);
    } else if (scenario == "inspect") {
        Inspect(window);
    } else if (scenario == "crash") {
        // From inside event delivery, as a real fault would come.
        QTimer::singleShot(0, [] { std::raise(SIGSEGV); });
        QTest::qWait(5000);
    }
    window.close();
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray scenario = qgetenv("KVL_CHILD_SCENARIO");
    Kvl::StartupHooks hooks;
    hooks.windowShown = [scenario](KvlMainWindow& window) {
        QTimer::singleShot(0, &window, [scenario, &window] { Play(scenario, window); });
    };
    return Kvl::RunProgram(argc, argv, hooks);
}
