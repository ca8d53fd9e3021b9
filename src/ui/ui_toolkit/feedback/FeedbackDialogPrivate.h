#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_base/dialog/TaskDialogPrivate.h>

#include <QString>

#include <memory>

namespace Ui {
class FeedbackForm;
}

namespace Kvl::UiToolkit {

class KVL_UI_TOOLKIT_EXPORT FeedbackDialogPrivate : public UiBase::TaskDialogPrivate {
public:
    FeedbackDialogPrivate();
    ~FeedbackDialogPrivate() override;

    // Builds the style sheets with the font sizes of the moment.
    virtual void Initialize();

    std::unique_ptr<Ui::FeedbackForm> form;

    QString titleStyle;
    QString groupLabelStyle;
    QString checkBoxStyle;
    QString emailStyleTemplate;   // %1 font size, %2 text colour, %3 border colour
    QString commentStyleTemplate; // %1 font size, %2 text colour
    QString choiceStyle;
    QString fontSize14;

    bool emailTouched = false;
    bool commentTouched = false;
    QString borderColor = QStringLiteral("rgba(155, 155, 155, 100%)");
    QString errorBorderColor = QStringLiteral("rgba(255, 0, 0, 100%)");
    QString placeholderColor = QStringLiteral("rgba(155, 155, 155, 100%)");
    QString textColor = QStringLiteral("rgba(74, 74, 74, 100%)");
    bool valid = false;
    bool emailLeft = false;
    bool productIssue = true;
    QString email;
    QString comment;
};

} // namespace Kvl::UiToolkit
