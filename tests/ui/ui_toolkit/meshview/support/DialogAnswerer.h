#pragma once

// What the mesh view tests share: a dialog answerer for the questions and
// file dialogs the controller raises.
#include <ui_base/dialog/TaskDialog.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <deque>

namespace MeshViewTest {

// Answers every task dialog that comes up, in order, and remembers its texts.
// An answer is the text of the button to click; an empty answer dismisses
// the dialog with its close button. Without a queued answer the dialog's only
// or first button is clicked. A file dialog takes the next queued file name,
// or is cancelled when none is queued; it is seen as "file dialog|<title>".
class DialogAnswerer {
public:
    DialogAnswerer()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] { answerOpenDialog(); });
        timer.start();
    }

    void queue(const QString& buttonText) { answers.push_back(buttonText); }
    void queueFileName(const QString& path) { fileNames.push_back(path); }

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

    // A file dialog may refuse an accept while it still reads its folder:
    // the same dialog is then answered again on the next tick.
    void answerFileDialog(QFileDialog& dialog)
    {
        if (answeredFileDialog != &dialog)
            seen << QStringLiteral("file dialog|") + dialog.windowTitle();
        answeredFileDialog = &dialog;
        if (fileNames.empty()) {
            dialog.reject();
            return;
        }
        if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(fileNames.front());
        else
            dialog.selectFile(fileNames.front());
        static_cast<QDialog&>(dialog).accept(); // QFileDialog::accept, protected there
        if (!dialog.isVisible())
            fileNames.pop_front();
    }

    void answerOpenDialog()
    {
        if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            answerFileDialog(*files);
            return;
        }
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
    std::deque<QString> fileNames;
    QPointer<QFileDialog> answeredFileDialog;
};

} // namespace MeshViewTest
