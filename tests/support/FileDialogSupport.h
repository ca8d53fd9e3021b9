#pragma once

// Answers the program's file dialogs as the user would.
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QTimer>

#include <memory>

namespace Kvl::TestSupport {

// The file dialog on the screen, if any. Looked for among all windows, not
// as the active modal one: another window that comes up after it (a welcome
// screen on a first start, late on a busy machine) stands above it then.
inline QFileDialog* ShownFileDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (dialog != nullptr && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Answers the next file dialog once it opens: with the folder for a folder
// dialog, else with the file in the folder. The answer waits for the dialog's
// own event loop: an accept that came while the dialog was still being shown
// (a busy machine runs events then) would hide it before its loop began, and
// that loop would then wait for ever. It is given again while the dialog
// stays open: before the dialog's file model has read the folder (slow on a
// busy machine) an accept can find no file chosen and leave it open.
inline void AnswerNextFileDialog(const QString& folder, const QString& file)
{
    constexpr int kPollMs = 10;
    constexpr int kTicksBetweenAnswers = 20;
    constexpr int kMostAnswers = 50;
    const int askedAt = QThread::currentThread()->loopLevel();
    auto* poll = new QTimer();
    auto answered = std::make_shared<QPointer<QFileDialog>>();
    auto ticks = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, folder, file, askedAt, answered, ticks] {
        const auto answer = [&](QFileDialog* dialog) {
            const bool folderWanted = dialog->fileMode() == QFileDialog::Directory;
            dialog->setDirectory(folder);
            dialog->selectFile(folderWanted ? folder : file);
            static_cast<QDialog*>(dialog)->accept();
        };
        if (!answered->isNull()) {
            QFileDialog* dialog = answered->data();
            ++*ticks;
            if (!dialog->isVisible() || *ticks > kTicksBetweenAnswers * kMostAnswers) {
                poll->stop();
                poll->deleteLater();
            } else if (*ticks % kTicksBetweenAnswers == 0) {
                answer(dialog);
            }
            return;
        }
        if (*ticks > 0) {
            // The answered dialog is gone.
            poll->stop();
            poll->deleteLater();
            return;
        }
        QFileDialog* dialog = ShownFileDialog();
        if (dialog == nullptr || QThread::currentThread()->loopLevel() <= askedAt)
            return;
        *answered = dialog;
        *ticks = 1;
        answer(dialog);
    });
    poll->start(kPollMs);
}

} // namespace Kvl::TestSupport
