#pragma once

// The update dialog as the user sees it. It opens once the installer list
// has answered, so the reader looks for it until it is there.
#include <app_dashboard/CheckForUpdatesDialog.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTimer>

namespace Kvl::AppDashboard::Testing {

// What the next update dialog showed; the reader closes the dialog once read.
class UpdateDialogReader {
public:
    UpdateDialogReader()
    {
        QObject::connect(&m_look, &QTimer::timeout, [this] { ReadOpenDialog(); });
        m_look.start(20);
    }
    UpdateDialogReader(const UpdateDialogReader&) = delete;
    UpdateDialogReader& operator=(const UpdateDialogReader&) = delete;

    bool seen = false;
    bool offered = false; // the download button could be pressed
    QString buttonText;
    QString latest;

private:
    void ReadOpenDialog()
    {
        auto* dialog = qobject_cast<CheckForUpdatesDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        m_look.stop();
        seen = true;
        if (auto* button = dialog->findChild<QPushButton*>(QStringLiteral("update_button"))) {
            offered = button->isEnabled();
            buttonText = button->text();
        }
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("label_latest")))
            latest = label->text();
        dialog->reject();
    }

    QTimer m_look;
};

} // namespace Kvl::AppDashboard::Testing
