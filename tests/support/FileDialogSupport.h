#pragma once

// Answers the program's file dialogs as the user would.
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QString>
#include <QThread>
#include <QTimer>

namespace Kvl::TestSupport {

// Answers the next file dialog once it opens: with the folder for a folder
// dialog, else with the file in the folder. The answer waits for the dialog's
// own event loop: an accept that came while the dialog was still being shown
// (a busy machine runs events then) would hide it before its loop began, and
// that loop would then wait for ever.
inline void AnswerNextFileDialog(const QString& folder, const QString& file)
{
    const int askedAt = QThread::currentThread()->loopLevel();
    auto* poll = new QTimer();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, folder, file, askedAt] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible() || QThread::currentThread()->loopLevel() <= askedAt)
            return;
        poll->stop();
        poll->deleteLater();
        const bool folderWanted = dialog->fileMode() == QFileDialog::Directory;
        dialog->setDirectory(folder);
        dialog->selectFile(folderWanted ? folder : file);
        static_cast<QDialog*>(dialog)->accept();
    });
    poll->start(10);
}

} // namespace Kvl::TestSupport
