#pragma once

#include "kvl_ui_toolkit_export.h"

#include <common_res/String.h>
#include <ui_base/dialog/TaskDialog.h>

#include <QString>

namespace Kvl::UiToolkit {

class FeedbackDialogPrivate;

// The modal feedback form: an e-mail address that must pass the address rule,
// two consent boxes the user ticks to agree, a product-issue or
// feature-request choice and a comment. "Send Feedback!" is enabled only while
// the address passes and the user has written a comment; accepting it appends
// the version and the consents given to the comment.
class KVL_UI_TOOLKIT_EXPORT FeedbackDialog : public UiBase::TaskDialog {
    Q_OBJECT

public:
    // Task-dialog index of the send button.
    static constexpr int SEND_BUTTON_INDEX = 1;

    explicit FeedbackDialog(QWidget* parent);
    ~FeedbackDialog() override;

    // The values of the last valid state; meaningful after the dialog was accepted.
    QString Email() const;
    QString Comment() const;
    bool ProductIssue() const;

    // Hands the accepted feedback to the feedback service; false, posting
    // nothing, while the form has never been valid.
    bool PostFeedback() const;

    // Puts the placeholders back into untouched fields; reset also forgets
    // what was typed, the stored values and the choice.
    void SetInitialContents(bool reset);

protected:
    static const Resource::Text INIT_EMAIL_ADDRESS_TEXT;
    static const Resource::Text INIT_PRODUCT_ISSUE_TEXT;
    static const Resource::Text INIT_FEATURE_REQUEST_TEXT;

    FeedbackDialog(FeedbackDialogPrivate& dd, QWidget* parent);

    QWidget* CreateWidget();
    // Embeds a newly built form.
    virtual void InitParams();
    void Validate();
    void SetEmailInputStyleSheet(bool ok);
    void SetFeedbackInputStyleSheet();

    FeedbackDialogPrivate* d_func();
    const FeedbackDialogPrivate* d_func() const;

protected slots:
    void OnEmailAddressEdited(const QString& text);
    void OnEmailEditingFinished();
    void OnFeedbackChanged();
    void OnFeedbackTypeButtonClicked();
    void OnEmailInputFocusChanged(bool focused);
    void OnFeedbackInputFocusChanged(bool focused);
    void OnSubmit();

private:
    void ConnectForm();
    QString CommentPlaceholder() const;
};

} // namespace Kvl::UiToolkit
