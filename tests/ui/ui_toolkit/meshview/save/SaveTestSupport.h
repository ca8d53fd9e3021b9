#pragma once

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/QvmScene.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/ApplicationWindowProtocol.h>
#include <app_service/service/DocumentService.h>
#include <app_service/service/MRUProtocol.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QApplication>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <deque>
#include <memory>

namespace SaveTest {

// Answers every task dialog that comes up, in order, and keeps its texts. An
// answer is the text of the button to click; without a queued answer the
// first visible button is clicked.
class DialogAnswerer {
public:
    DialogAnswerer()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answerOpenDialog(); });
        m_timer.start();
    }

    void queue(const QString& buttonText) { m_answers.push_back(buttonText); }

    // One entry per dialog seen: its label texts joined with '|'.
    QStringList seen;

private:
    static Kvl::UiBase::TaskDialog* openDialog()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<Kvl::UiBase::TaskDialog*>(widget); dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    void answerOpenDialog()
    {
        Kvl::UiBase::TaskDialog* dialog = openDialog();
        if (!dialog)
            return;
        QStringList texts;
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                texts << label->text();
        }
        seen << texts.join(QLatin1Char('|'));
        QString answer;
        const bool queued = !m_answers.empty();
        if (queued) {
            answer = m_answers.front();
            m_answers.pop_front();
        }
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->isVisible() && (!queued || button->text() == answer)) {
                button->click();
                return;
            }
        }
        dialog->on_closebutton_clicked();
    }

    QTimer m_timer;
    std::deque<QString> m_answers;
};

// Keeps the window titles the services ask for.
class TitleRecorder : public Kvl::Services::ApplicationWindowProtocol {
public:
    void setMainWindowTitle(const QString& title) override { titles << title; }
    QStringList titles;
};

// Keeps the files announced as saved to the recent-file list, from any thread.
class SavedFilesRecorder : public Kvl::Services::MRUProtocol {
public:
    void fileSaved(const QString& path) override
    {
        QMutexLocker lock(&m_mutex);
        m_saved << path;
    }

    QStringList saved() const
    {
        QMutexLocker lock(&m_mutex);
        return m_saved;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_saved;
};

// Opens the protected save operations to the tests.
class TestController : public Kvl::UiToolkit::MeshViewController {
public:
    using MeshViewController::closeFileSynchronously;
    using MeshViewController::saveCompletionHandler;
    using MeshViewController::saveFileSynchronously;
    using MeshViewController::setIOInProgress;
};

inline void Settle(int ms = 60)
{
    Mavix::Core::Testing::drainMainQueue(2000);
    QTest::qWait(ms);
    Mavix::Core::Testing::drainMainQueue(2000);
}

} // namespace SaveTest
