#pragma once

#include <kvl_app_create_export.h>

#include <ui_base/dialog/DialogTypes.h>

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace Kvl::AppCreate {

enum class EMessageKind { eInformation, eWarning, eError, eQuestion };

// One message of the creation workflow to the user.
struct KVL_APP_CREATE_EXPORT CreateMessage {
    EMessageKind kind = EMessageKind::eInformation;
    QString title;
    QString text;
    Kvl::UiToolkit::EDialogButtons buttons = Kvl::UiToolkit::EDialogButtons_Ok;
};

// Shows a message modally and answers the EDialogResult. The task dialog by
// default; tests put in one that records and answers at once.
using MessageShower = std::function<int(QWidget* parent, const CreateMessage& message)>;

// Replaces the shower; an empty one restores the task dialog. Returns the old one.
KVL_APP_CREATE_EXPORT MessageShower SetMessageShower(MessageShower shower);
KVL_APP_CREATE_EXPORT int ShowCreateMessage(QWidget* parent, const CreateMessage& message);

} // namespace Kvl::AppCreate
