// The feedback form: consents, the address rule, when it may be sent, and
// what the accepted comment carries.
#include <app_service/service/reporting/FeedbackPostManager.h>
#include <common_res/String.h>
#include <ui_toolkit/edit/QFocusLineEdit.h>
#include <ui_toolkit/edit/QFocusTextEdit.h>
#include <ui_toolkit/feedback/EmailRule.h>
#include <ui_toolkit/feedback/FeedbackDialog.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace Kvl::UiToolkit {
namespace {

namespace Str = Kvl::Resource::String;

// The form's widgets, found by their names in the form.
struct SForm {
    // findChild() gives null when the name or the type does not match, so Complete() has to hold
    // before a member is used. The pointers belong to the dialog and die with it.
    explicit SForm(FeedbackDialog& dialog)
        : email(dialog.findChild<QFocusLineEdit*>(QStringLiteral("emailEdit"))),
          comment(dialog.findChild<QFocusTextEdit*>(QStringLiteral("commentEdit"))),
          contact(dialog.findChild<QCheckBox*>(QStringLiteral("contactBox"))),
          news(dialog.findChild<QCheckBox*>(QStringLiteral("newsBox"))),
          issue(dialog.findChild<QRadioButton*>(QStringLiteral("issueButton"))),
          feature(dialog.findChild<QRadioButton*>(QStringLiteral("featureButton"))),
          cancel(dialog.findChild<QPushButton*>(QStringLiteral("button1"))),
          send(dialog.findChild<QPushButton*>(QStringLiteral("button2")))
    {}

    bool Complete() const { return email && comment && contact && news && issue && feature && cancel && send; }

    // Sends only the event; the application's real focus does not move, so hasFocus() is not
    // changed by it.
    static void Focus(QWidget* widget, bool in)
    {
        QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(widget, &event);
    }

    // Keys go through the line edit as real typing does, and selectAll() makes them replace the
    // old address.
    void TypeEmail(const QString& text) const
    {
        Focus(email, true);
        email->selectAll();
        QTest::keyClicks(email, text);
    }

    void TypeComment(const QString& text) const
    {
        Focus(comment, true);
        comment->insertPlainText(text);
    }

    QFocusLineEdit* email;
    QFocusTextEdit* comment;
    QCheckBox* contact;
    QCheckBox* news;
    QRadioButton* issue;
    QRadioButton* feature;
    QPushButton* cancel;
    QPushButton* send;
};

class FeedbackDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Accepted comments end with this version in brackets, so the [1.2.0] expected below
        // depends on it. The fixture's own dialog is built before this runs.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2.0"));
        // A fatal failure in SetUp() skips the test body, so no test uses a null widget.
        ASSERT_TRUE(form.Complete());
    }

    // dialog must stay above form, and form above the shortcuts, because members are initialised
    // in the order they are declared.
    FeedbackDialog dialog{nullptr};
    SForm form{dialog};
    QFocusLineEdit* email = form.email;
    QFocusTextEdit* comment = form.comment;
    QCheckBox* contact = form.contact;
    QCheckBox* news = form.news;
    QRadioButton* issue = form.issue;
    QRadioButton* feature = form.feature;
    QPushButton* send = form.send;

    static void Focus(QWidget* widget, bool in) { SForm::Focus(widget, in); }
    void TypeEmail(const QString& text) const { form.TypeEmail(text); }
    void TypeComment(const QString& text) const { form.TypeComment(text); }
};

// The placeholders are real text in the fields, yet Email() and Comment() stay empty, so a hint
// can't be mistaken for input.
TEST_F(FeedbackDialogTest, OpensWithPlaceholdersUntickedConsentsAndNoWayToSend)
{
    EXPECT_EQ(email->text(), Str::FEEDBACK_DIALOG_EMAIL_ADDR_PLACEHOLDER_TEXT);
    EXPECT_EQ(comment->toPlainText(), QStringLiteral("What did you encounter?\nTell us exactly what happened here..."));
    EXPECT_TRUE(email->styleSheet().contains(QStringLiteral("italic")));
    EXPECT_TRUE(email->styleSheet().contains(QStringLiteral("rgba(155, 155, 155, 100%)")));
    EXPECT_FALSE(contact->isChecked());
    EXPECT_FALSE(news->isChecked());
    EXPECT_TRUE(issue->isChecked());
    EXPECT_FALSE(feature->isChecked());
    EXPECT_EQ(send->text(), Str::FEEDBACK_DIALOG_SUBMIT_BUTTON_TEXT);
    EXPECT_FALSE(send->isEnabled());
    EXPECT_TRUE(dialog.Email().isEmpty());
    EXPECT_TRUE(dialog.Comment().isEmpty());
    EXPECT_TRUE(dialog.ProductIssue());
}

TEST(EmailRuleTest, AcceptsPlausibleAddressesOnly)
{
    struct SCase {
        const char* text;
        bool accepted;
    };
    const SCase cases[] = {
        {"a@b.c", true},
        {"  a@b.c  ", true},
        {"first.last@example.org", true},
        {"a@b.c1", false},
        {"1a@b.c", false},
        {"a.b@c", false},
        {"a@b.", false},
        {"a@b@c.d", false},
        {"a b@c.d", false},
        {"@b.c", false},
        {"", false},
        {"   ", false},
        {"Email address", false},
        {"a@b.co.uk", true},
        {"a@b", false},
        {"a@1.2.3.4", false},
        {"\xc3\xa4@b.c", false},
        {"a@b.c\t", true},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(IsAcceptableEmailAddress(QString::fromUtf8(c.text)), c.accepted) << c.text;
}

// The button follows changes in both directions: the comment completes the form, then a bad
// address switches it off again.
TEST_F(FeedbackDialogTest, SendsOnlyWithAValidAddressAndATypedComment)
{
    TypeEmail(QStringLiteral("a@b.c"));
    EXPECT_FALSE(send->isEnabled()) << "no comment yet";
    TypeComment(QStringLiteral("   "));
    EXPECT_TRUE(send->isEnabled()) << "blanks count as text";
    TypeEmail(QStringLiteral("a@b.c1"));
    EXPECT_FALSE(send->isEnabled());
}

TEST_F(FeedbackDialogTest, AnUntouchedAddressNeverSends)
{
    TypeComment(QStringLiteral("It crashed."));
    EXPECT_FALSE(send->isEnabled());
}

TEST_F(FeedbackDialogTest, TheErrorBorderWaitsUntilTheFieldIsLeft)
{
    const QString error = QStringLiteral("rgba(255, 0, 0, 100%)");
    TypeEmail(QStringLiteral("nope"));
    EXPECT_FALSE(email->styleSheet().contains(error));
    Focus(email, false);
    EXPECT_TRUE(email->styleSheet().contains(error));
    Focus(email, true);
    QTest::keyClicks(email, QStringLiteral("@b.c"));
    EXPECT_FALSE(email->styleSheet().contains(error));
}

TEST_F(FeedbackDialogTest, TheChoiceReplacesOnlyAnUntouchedComment)
{
    feature->click();
    EXPECT_TRUE(comment->toPlainText().startsWith(QStringLiteral("Tell us what you are using")));
    TypeComment(QStringLiteral("Please add a ruler."));
    issue->click();
    EXPECT_EQ(comment->toPlainText(), QStringLiteral("Please add a ruler."));
}

TEST_F(FeedbackDialogTest, AcceptingAppendsTheVersionAndOnlyTheConsentsGiven)
{
    struct SCase {
        const char* comment;
        bool contact;
        bool news;
        const char* expected;
    };
    const QString contactTag = QStringLiteral("[%1]").arg(Str::FEEDBACK_DIALOG_CONTACTABLE_CHECKBOX_TEXT);
    const QString newsTag = QStringLiteral("[%1]").arg(Str::FEEDBACK_DIALOG_PRODUCTNEWS_CHECKBOX_TEXT);
    // C and N are short for the two tags and are filled in below. The third comment already ends
    // in a line break, and no second one is added before the version.
    const SCase cases[] = {
        {"It crashed.", false, false, "It crashed.\n[1.2.0]"},
        {"It crashed.", true, false, "It crashed.\n[1.2.0]C"},
        {"It crashed.\n", false, true, "It crashed.\n[1.2.0]N"},
        {"It crashed.", true, true, "It crashed.\n[1.2.0]CN"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.expected);
        FeedbackDialog other(nullptr);
        const SForm parts(other);
        ASSERT_TRUE(parts.Complete());
        parts.TypeEmail(QStringLiteral(" a@b.c "));
        parts.TypeComment(QString::fromUtf8(c.comment));
        parts.contact->setChecked(c.contact);
        parts.news->setChecked(c.news);
        parts.send->click();
        QString expected = QString::fromUtf8(c.expected);
        // The order matters. "]CN" first becomes "]" + contactTag + "N", and the bracket closing
        // that tag then gives "]N" for the next line to find. The other way round, N would still
        // follow C and stay unreplaced.
        expected.replace(QStringLiteral("]C"), QStringLiteral("]") + contactTag);
        expected.replace(QStringLiteral("]N"), QStringLiteral("]") + newsTag);
        EXPECT_EQ(other.result(), QDialog::Accepted);
        EXPECT_EQ(other.Comment(), expected);
        EXPECT_EQ(other.Email(), QStringLiteral(" a@b.c "));
        EXPECT_TRUE(other.ProductIssue());
    }
}

TEST_F(FeedbackDialogTest, CancellingKeepsTheLastValidValues)
{
    TypeEmail(QStringLiteral("a@b.c"));
    TypeComment(QStringLiteral("x"));
    feature->click();
    TypeEmail(QStringLiteral("broken"));
    form.cancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.Email(), QStringLiteral("a@b.c"));
    EXPECT_EQ(dialog.Comment(), QStringLiteral("x"));
    EXPECT_FALSE(dialog.ProductIssue());
}

TEST_F(FeedbackDialogTest, ResettingForgetsWhatWasTyped)
{
    TypeEmail(QStringLiteral("a@b.c"));
    TypeComment(QStringLiteral("x"));
    feature->click();
    // The reset covers both the visible fields and the stored values, so Email() is empty again as
    // in a new form.
    dialog.SetInitialContents(true);
    EXPECT_EQ(email->text(), Str::FEEDBACK_DIALOG_EMAIL_ADDR_PLACEHOLDER_TEXT);
    EXPECT_TRUE(issue->isChecked());
    EXPECT_FALSE(send->isEnabled());
    EXPECT_TRUE(dialog.Email().isEmpty());
}

TEST_F(FeedbackDialogTest, PostsOnlyAcceptedFeedbackToTheService)
{
    EXPECT_FALSE(dialog.PostFeedback());
    TypeEmail(QStringLiteral("a@b.c"));
    TypeComment(QStringLiteral("x"));
    send->click();
    // No service is configured here, so the post is refused, and says so once.
    QSignalSpy sent(&Services::FeedbackPostManager::GetInstance(), &Services::FeedbackPostManager::PostSent);
    // True does not mean delivered; the outcome arrives through PostSent, here as false.
    EXPECT_TRUE(dialog.PostFeedback());
    // The signal may arrive during the call above or later. The count is looked at first, because
    // wait() would miss one already delivered and run into its timeout.
    ASSERT_TRUE(sent.count() == 1 || sent.wait(5000));
    EXPECT_FALSE(sent.first().first().toBool());
}

// Deleting a focused edit makes it lose the focus while its dialog is being destroyed, so a
// handler that touches the form then could reach parts already gone.
TEST(FeedbackDialogLifeTest, ClosingWithTheFocusInTheFormIsSafe)
{
    for (const char* field : {"emailEdit", "commentEdit"}) {
        SCOPED_TRACE(field);
        auto* dialog = new FeedbackDialog(nullptr);
        dialog->show();
        // Only a widget in the active window gets the focus, so the dialog is activated before
        // setFocus().
        QApplication::setActiveWindow(dialog);
        QWidget* edit = dialog->findChild<QWidget*>(QString::fromLatin1(field));
        ASSERT_NE(edit, nullptr);
        edit->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
        delete dialog; // the edit loses the focus while the dialog goes
    }
}

} // namespace
} // namespace Kvl::UiToolkit
