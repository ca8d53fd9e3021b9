#pragma once

#include <ui_base/dialog/TaskDialog.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <memory>

namespace DocumentTest {

// Answers every task dialog that comes up, in order, and remembers its texts.
// An answer is the text of the button to click; an empty answer dismisses
// the dialog with its close button. Without a queued answer the dialog's only
// or first button is clicked.
class DialogAnswerer {
public:
    DialogAnswerer()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] { answerOpenDialog(); });
        timer.start();
    }

    void queue(const QString& buttonText) { answers.push_back(buttonText); }

    // The texts of every dialog seen, one entry per dialog (its labels joined).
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
        bool queued = !answers.empty();
        if (queued) {
            answer = answers.front();
            answers.pop_front();
        }
        if (queued && answer.isEmpty()) {
            dialog->on_closebutton_clicked();
            return;
        }
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->isVisible() && (!queued || button->text() == answer)) {
                button->click();
                return;
            }
        }
        dialog->on_closebutton_clicked();
    }

    QTimer timer;
    std::deque<QString> answers;
};

// Opens the protected document operations to the tests.
class TestController : public Kvl::UiToolkit::MeshViewController {
public:
    using MeshViewController::openCompletionHandler;
    using MeshViewController::progressHandler;
    using MeshViewController::setIOInProgress;
};

} // namespace DocumentTest
