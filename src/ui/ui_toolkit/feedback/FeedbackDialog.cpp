/*
 * Builds the feedback form, follows what the user does in it and keeps a checked copy of the input
 * for posting. The constructor prepares the style sheets first; CreateWidget then sets up the
 * form, connects its signals and puts in the placeholders. Edits, a focus loss of the e-mail field
 * and clicks on the choice lead to Validate, which switches the send button and, on valid input,
 * copies the fields into the private part. Accepting the dialog runs OnSubmit, which completes the
 * stored comment, and PostFeedback sends the stored values rather than the widgets' text.
 */
#include "ui_toolkit/feedback/FeedbackDialog.h"

#include "ui_FeedbackForm.h"
#include "ui_toolkit/feedback/EmailRule.h"
#include "ui_toolkit/feedback/FeedbackDialogPrivate.h"

#include <app_service/service/reporting/FeedbackPostManager.h>
#include <common_res/Fonts.h>
#include <common_res/String.h>
#include <common_res/Styles.h>

#include <QCoreApplication>
#include <QRadioButton>

namespace Kvl::UiToolkit {

namespace Str = Kvl::Resource::String;

namespace {

// Shared by the title and the group label. Only the font size is filled in: arg replaces a percent
// sign followed by a digit, so "100%" stays as written.
const QString kTextLabelStyle = QStringLiteral("QLabel { font-size: %1; color: rgba(74, 74, 74, 100%); }");

// The list follows the order of the button pair: Cancel at 0, OK at SEND_BUTTON_INDEX, which is 1.
QList<SIconButton> SendButtonTexts()
{
    // Cancel keeps its own text; the OK button becomes the send button.
    return {SIconButton{}, SIconButton{QString(), Str::FEEDBACK_DIALOG_SUBMIT_BUTTON_TEXT}};
}

QString Tag(const QString& text)
{
    return QStringLiteral("[%1]").arg(text);
}

} // namespace

const Resource::Text FeedbackDialog::INIT_EMAIL_ADDRESS_TEXT = Str::FEEDBACK_DIALOG_EMAIL_ADDR_PLACEHOLDER_TEXT;
const Resource::Text FeedbackDialog::INIT_PRODUCT_ISSUE_TEXT = Str::FEEDBACK_DIALOG_PRODUCT_ISSUE_PLACEHOLDER_TEXT;
const Resource::Text FeedbackDialog::INIT_FEATURE_REQUEST_TEXT = Str::FEEDBACK_DIALOG_FEATURE_REQUEST_PLACEHOLDER_TEXT;

FeedbackDialogPrivate::FeedbackDialogPrivate() = default;
FeedbackDialogPrivate::~FeedbackDialogPrivate() = default;

// Must run before CreateWidget, which applies these strings. The constructor calls it once and
// InitParams does not repeat it, so a rebuilt form keeps the same sheets.
void FeedbackDialogPrivate::Initialize()
{
    const Resource::Fonts& fonts = Resource::Styles::Instance().Font();
    fontSize14 = fonts.FontPixelSize14Text(true, QString());
    const QString fontSize12 = fonts.FontPixelSize12Text(true, QString());
    choiceStyle =
        QStringLiteral(
            "QRadioButton { font-size: %1; color: rgba(74, 74, 74, 100%); margin-right: 3px;"
            " border-width: 3px; border-color: rgba(161, 159, 165, 100%);"
            " background-color: rgba(211, 207, 203, 80%); }"
            " QRadioButton::indicator { width: 13px; height: 20px; image: none; }"
            " QRadioButton::indicator::checked { image: url(:/resources/images/sys_radiobutton_checked.png); }"
            " QRadioButton::checked { color: rgba(255, 255, 255, 75%); border-color: rgba(0, 113, 220, 100%);"
            " background-color: rgba(0, 113, 188, 75%); }"
            " QRadioButton::hover { color: rgba(255, 255, 255, 75%); border-color: rgba(149, 196, 238, 100%);"
            " background-color: rgba(149, 196, 228, 50%); }")
            .arg(fontSize14);
    // The two edit templates keep their markers open because their colours change with the state;
    // the other sheets are final after this method.
    emailStyleTemplate = QStringLiteral("QLineEdit { font-style: italic; font-size: %1; color: %2; border-color: %3;"
                                        " border-width: 1px; border-style: solid; }");
    commentStyleTemplate = QStringLiteral("QTextEdit { font-style: italic; font-size: %1; color: %2; }");
    titleStyle = kTextLabelStyle.arg(fontSize14);
    groupLabelStyle = kTextLabelStyle.arg(fontSize14);
    checkBoxStyle = QStringLiteral("QWidget { font-size: %1; color: rgba(74, 74, 74, 100%); }").arg(fontSize12);
}

FeedbackDialog::FeedbackDialog(QWidget* parent) : FeedbackDialog(*new FeedbackDialogPrivate, parent) {}

// The comma expression runs Initialize before the base constructor receives dd. As dd is already a
// complete object, an override in a derived private part is the one that runs. The form is built
// in the body, since CreateWidget switches a button that the base has to set up first.
FeedbackDialog::FeedbackDialog(FeedbackDialogPrivate& dd, QWidget* parent)
    : UiBase::TaskDialog((dd.Initialize(), dd), parent, nullptr, true, EDialogButtons_CancelOk, EDialogIcon_NoIcon,
                         SendButtonTexts())
{
    setWidget(CreateWidget());
}

FeedbackDialog::~FeedbackDialog()
{
    // The dialog's bases hide it after this part and its state are gone; an
    // edit losing the focus then must not reach the slots here.
    if (Ui::FeedbackForm* form = d_func()->form.get()) {
        // Null for signal and slot drops every connection from that sender to this dialog. A
        // sender newly connected in ConnectForm belongs in this list too.
        for (QObject* sender : {static_cast<QObject*>(form->emailEdit), static_cast<QObject*>(form->commentEdit),
                                static_cast<QObject*>(form->issueButton), static_cast<QObject*>(form->featureButton)})
            disconnect(sender, nullptr, this, nullptr);
    }
}

// The downcast holds because both constructors hand the base a FeedbackDialogPrivate.
FeedbackDialogPrivate* FeedbackDialog::d_func()
{
    return static_cast<FeedbackDialogPrivate*>(d.get());
}

const FeedbackDialogPrivate* FeedbackDialog::d_func() const
{
    return static_cast<const FeedbackDialogPrivate*>(d.get());
}

QString FeedbackDialog::Email() const
{
    return d_func()->email;
}

QString FeedbackDialog::Comment() const
{
    return d_func()->comment;
}

bool FeedbackDialog::ProductIssue() const
{
    return d_func()->productIssue;
}

// The stored address serves as the mark of a valid state: Validate fills it only with an address
// that passed the rule, and a reset empties it. The comment carries its tags only once OnSubmit
// has run.
bool FeedbackDialog::PostFeedback() const
{
    const FeedbackDialogPrivate* dd = d_func();
    if (dd->email.isEmpty())
        return false;
    Services::FeedbackPostManager::GetInstance().PostFeedback(dd->email, dd->comment, dd->productIssue);
    return true;
}

// Replaces the form object on each call. That object merely points at the controls, which are
// children of the returned widget; the widget has no parent yet and is meant for setWidget.
QWidget* FeedbackDialog::CreateWidget()
{
    FeedbackDialogPrivate* dd = d_func();
    auto* content = new QWidget;
    dd->form = std::make_unique<Ui::FeedbackForm>();
    Ui::FeedbackForm& form = *dd->form;
    form.setupUi(content);

    form.titleLabel->setText(Str::FEEDBACK_DIALOG_TITLE);
    form.titleLabel->setStyleSheet(dd->titleStyle);
    // Consent is given by ticking, never by default.
    form.contactBox->setText(Str::FEEDBACK_DIALOG_CONTACTABLE_CHECKBOX_TEXT);
    form.contactBox->setStyleSheet(dd->checkBoxStyle);
    form.contactBox->setChecked(false);
    form.newsBox->setText(Str::FEEDBACK_DIALOG_PRODUCTNEWS_CHECKBOX_TEXT);
    form.newsBox->setStyleSheet(dd->checkBoxStyle);
    form.newsBox->setChecked(false);
    form.groupLabel->setText(Str::FEEDBACK_DIALOG_SUBMIT_OPTION_GROUP_TEXT);
    form.groupLabel->setStyleSheet(dd->groupLabelStyle);
    form.issueButton->setText(Str::FEEDBACK_DIALOG_SUBMIT_OPTION_PRODUCT_ISSUE_BUTTON_TEXT);
    form.issueButton->setStyleSheet(dd->choiceStyle);
    form.issueButton->setChecked(true);
    // Gaining the focus empties an untouched edit, so the focus starts on a button and both
    // placeholders stay visible.
    form.issueButton->setFocus();
    form.featureButton->setText(Str::FEEDBACK_DIALOG_SUBMIT_OPTION_FEATURE_REQUEST_BUTTON_TEXT);
    form.featureButton->setStyleSheet(dd->choiceStyle);
    form.commentEdit->setAcceptRichText(true);
    content->adjustSize();

    // Connecting first means that filling in the comment placeholder already runs Validate, which
    // therefore has to cope with untouched fields.
    ConnectForm();
    SetInitialContents(true);
    return content;
}

void FeedbackDialog::ConnectForm()
{
    Ui::FeedbackForm& form = *d_func()->form;
    // textEdited reports the user's typing but not setText, so writing the address placeholder
    // does not trigger a check.
    connect(form.emailEdit, &QLineEdit::textEdited, this, &FeedbackDialog::OnEmailAddressEdited);
    connect(form.emailEdit, &QLineEdit::editingFinished, this, &FeedbackDialog::OnEmailEditingFinished);
    connect(form.emailEdit, &QFocusLineEdit::FocusChanged, this, &FeedbackDialog::OnEmailInputFocusChanged);
    connect(form.commentEdit, &QTextEdit::textChanged, this, &FeedbackDialog::OnFeedbackChanged);
    connect(form.commentEdit, &QFocusTextEdit::FocusChanged, this, &FeedbackDialog::OnFeedbackInputFocusChanged);
    connect(form.issueButton, &QRadioButton::clicked, this, &FeedbackDialog::OnFeedbackTypeButtonClicked);
    connect(form.featureButton, &QRadioButton::clicked, this, &FeedbackDialog::OnFeedbackTypeButtonClicked);
    // The dialog outlives a form rebuilt by InitParams. Without UniqueConnection a second build
    // would connect OnSubmit twice, and the tags would be appended twice.
    connect(this, &QDialog::accepted, this, &FeedbackDialog::OnSubmit, Qt::UniqueConnection);
}

void FeedbackDialog::InitParams()
{
    setWidget(CreateWidget());
}

QString FeedbackDialog::CommentPlaceholder() const
{
    return d_func()->form->issueButton->isChecked() ? INIT_PRODUCT_ISSUE_TEXT : INIT_FEATURE_REQUEST_TEXT;
}

void FeedbackDialog::SetInitialContents(bool reset)
{
    FeedbackDialogPrivate* dd = d_func();
    Ui::FeedbackForm& form = *dd->form;
    // A touched field keeps its text, even an empty one, unless the caller asks for a reset.
    if (!dd->emailTouched || reset) {
        form.emailEdit->setText(INIT_EMAIL_ADDRESS_TEXT);
        form.emailEdit->setCursorPosition(0);
    }
    const QString placeholder = CommentPlaceholder();
    if (!dd->commentTouched || reset)
        form.commentEdit->setHtml(placeholder);
    if (!reset)
        return;
    dd->emailTouched = false;
    dd->commentTouched = false;
    // The touched flags are cleared above because both style setters read them to choose the
    // placeholder colour.
    SetEmailInputStyleSheet(true);
    SetFeedbackInputStyleSheet();
    dd->valid = false;
    dd->emailLeft = false;
    enableButton(SEND_BUTTON_INDEX, false);
    form.issueButton->setFocus();
    form.issueButton->setChecked(true);
    dd->productIssue = true;
    // Cleared after setHtml, whose textChanged runs Validate while the old touched flags may still
    // be set; whatever that call stored is wiped here.
    dd->email.clear();
    dd->comment.clear();
}

// The text colour depends on the touched flag and the border on ok, so callers change the flag
// first.
void FeedbackDialog::SetEmailInputStyleSheet(bool ok)
{
    FeedbackDialogPrivate* dd = d_func();
    dd->form->emailEdit->setStyleSheet(
        dd->emailStyleTemplate.arg(dd->fontSize14, dd->emailTouched ? dd->textColor : dd->placeholderColor,
                                   ok ? dd->borderColor : dd->errorBorderColor));
}

void FeedbackDialog::SetFeedbackInputStyleSheet()
{
    FeedbackDialogPrivate* dd = d_func();
    dd->form->commentEdit->setStyleSheet(
        dd->commentStyleTemplate.arg(dd->fontSize14, dd->commentTouched ? dd->textColor : dd->placeholderColor));
}

// The first focus gain swaps the placeholder for an empty field; later gains leave the text alone.
// Each loss checks the address again.
void FeedbackDialog::OnEmailInputFocusChanged(bool focused)
{
    FeedbackDialogPrivate* dd = d_func();
    if (!focused) {
        // Set before Validate so that the first departure can already show the error border, for
        // example when the user enters the field and leaves it blank.
        dd->emailLeft = true;
        Validate();
        return;
    }
    if (dd->emailTouched)
        return;
    dd->emailTouched = true;
    dd->form->emailEdit->setText(QString());
    dd->form->emailEdit->setCursorPosition(0);
    SetEmailInputStyleSheet(true);
}

void FeedbackDialog::OnFeedbackInputFocusChanged(bool focused)
{
    FeedbackDialogPrivate* dd = d_func();
    if (!focused || dd->commentTouched)
        return;
    dd->commentTouched = true;
    // This emits textChanged, so Validate runs at once and finds a touched but empty comment,
    // which keeps the send button disabled.
    dd->form->commentEdit->setPlainText(QString());
    SetFeedbackInputStyleSheet();
}

void FeedbackDialog::OnEmailAddressEdited(const QString& /*text*/)
{
    Validate();
}

void FeedbackDialog::OnEmailEditingFinished() {}

void FeedbackDialog::OnFeedbackChanged()
{
    Validate();
}

void FeedbackDialog::OnFeedbackTypeButtonClicked()
{
    if (!qobject_cast<QRadioButton*>(sender()))
        return;
    FeedbackDialogPrivate* dd = d_func();
    if (!dd->emailTouched) {
        dd->form->emailEdit->setText(INIT_EMAIL_ADDRESS_TEXT);
        dd->form->emailEdit->setCursorPosition(0);
    }
    // An untouched comment shows the placeholder of the choice just made; text the user has
    // written survives the switch.
    if (!dd->commentTouched)
        dd->form->commentEdit->setHtml(CommentPlaceholder());
    // With a touched comment no setHtml has run, so this call is what stores the new choice.
    Validate();
}

// Recomputes everything from the controls, so it can run at any time and in any order of edits.
// Invalid input disables the button but leaves the previous copy in place: after a valid "hello"
// is deleted, the stored comment is still "hello".
void FeedbackDialog::Validate()
{
    FeedbackDialogPrivate* dd = d_func();
    if (!dd->form)
        return;
    Ui::FeedbackForm& form = *dd->form;
    const bool emailOk = dd->emailTouched && IsAcceptableEmailAddress(form.emailEdit->text());
    // The error border waits until the user has left the field once.
    SetEmailInputStyleSheet(!dd->emailLeft || emailOk);
    // The placeholder is real text in the edit, so a non-empty field counts only after it has been
    // touched.
    const bool commentOk = dd->commentTouched && !form.commentEdit->toPlainText().isEmpty();
    dd->valid = emailOk && commentOk;
    enableButton(SEND_BUTTON_INDEX, dd->valid);
    if (!dd->valid)
        return;
    dd->email = form.emailEdit->text();
    dd->comment = form.commentEdit->toPlainText();
    dd->productIssue = form.issueButton->isChecked();
}

// Extends the stored comment and leaves the edit unchanged. With version "1.2" and no box ticked,
// "Hello" becomes "Hello", a line break and "[1.2]"; each ticked box adds its own label in
// brackets on that same line.
void FeedbackDialog::OnSubmit()
{
    FeedbackDialogPrivate* dd = d_func();
    QString& comment = dd->comment;
    if (!comment.endsWith(QLatin1Char('\n')))
        comment += QLatin1Char('\n');
    comment += Tag(QCoreApplication::applicationVersion());
    if (dd->form->contactBox->isChecked())
        comment += Tag(Str::FEEDBACK_DIALOG_CONTACTABLE_CHECKBOX_TEXT);
    if (dd->form->newsBox->isChecked())
        comment += Tag(Str::FEEDBACK_DIALOG_PRODUCTNEWS_CHECKBOX_TEXT);
}

} // namespace Kvl::UiToolkit
