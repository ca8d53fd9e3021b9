#pragma once

// Answers the program's file dialogs as the user would.
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QString>
#include <QTimer>

namespace Kvl::TestSupport {

// Answers the next file dialog once it opens: with the folder for a folder
// dialog, else with the file in the folder.
inline void AnswerNextFileDialog(const QString& folder, const QString& file)
{
    auto* poll = new QTimer();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, folder, file] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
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
