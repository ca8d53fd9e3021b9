#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_base/dialog/TaskDialogPrivate.h>

#include <QPixmap>
#include <QString>

#include <memory>

namespace Ui {
class AboutBoxContent;
}

namespace Kvl::UiToolkit {

class KVL_UI_TOOLKIT_EXPORT AboutBoxPrivate : public UiBase::TaskDialogPrivate {
public:
    AboutBoxPrivate();
    ~AboutBoxPrivate() override;

    QString title;        // shown only when the version is empty
    QString textResource; // a Qt resource or a file
    QString version;
    bool showLogo = true;
    QPixmap logo;
    std::unique_ptr<Ui::AboutBoxContent> content;
};

} // namespace Kvl::UiToolkit
