// The progress dialog of local runs: its first look, the percentage, the
// cancel question on the close button and on Escape, and a task followed to
// its end.

#include "../CreateTestSupport.h"
#include "FakeTask.h"

#include <app_create/local/ProgressDialog.h>
#include <common_res/String.h>
#include <ui_base/dialog/TaskDialog.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>

namespace {

using Kvl::AppCreate::ProgressDialog;
using Kvl::AppCreate::Testing::AnswerNextQuestion;
namespace Str = Kvl::Resource::String;

TEST(ProgressDialogTest, AFreshDialogShowsTheDefaultTextNoPercentAndARunningSpinner)
{
    ProgressDialog dialog;
    // The dialog is shown before any check because a child's isVisible() is false under a hidden
    // parent; the close button's hidden state would otherwise prove nothing.
    dialog.show();
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(dialog.findChild<QLabel*>("lblText")->text(), QStringLiteral("Processing in progress ..."));
    EXPECT_EQ(dialog.findChild<QLabel*>("lbl_percentage")->text(), QStringLiteral("0%"));
    EXPECT_FALSE(dialog.findChild<QPushButton*>("close_button")->isVisible());
    // A movie whose image cannot be read is still a non-null object, so isValid() is asked as
    // well.
    QMovie* spinner = dialog.findChild<QLabel*>("spinner_label")->movie();
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isValid());
    EXPECT_EQ(spinner->state(), QMovie::Running);

    dialog.ShowCloseButton();
    dialog.SetText(QStringLiteral("Validating photos..."));
    dialog.UpdateProgress(37);
    EXPECT_TRUE(dialog.findChild<QPushButton*>("close_button")->isVisible());
    EXPECT_EQ(dialog.findChild<QLabel*>("lblText")->text(), QStringLiteral("Validating photos..."));
    EXPECT_EQ(dialog.findChild<QLabel*>("lbl_percentage")->text(), QStringLiteral("37%"));
    // The figure is not clamped: 150 reads "150%", so keeping within 0 to 100 is up to the caller.
    dialog.UpdateProgress(150);
    EXPECT_EQ(dialog.findChild<QLabel*>("lbl_percentage")->text(), QStringLiteral("150%"));
}

TEST(ProgressDialogTest, CancellingAsksFirstAndOnlyYesCancels)
{
    const struct {
        const char* name;
        std::function<void(ProgressDialog&)> ask;
        QString answer;
        bool cancels;
    } cases[] = {
        {"close button, No", [](ProgressDialog& d) { d.findChild<QPushButton*>("close_button")->click(); },
         Str::NO_BUTTON_TEXT, false},
        {"Escape, No", [](ProgressDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, Str::NO_BUTTON_TEXT, false},
        {"close button, Yes", [](ProgressDialog& d) { d.findChild<QPushButton*>("close_button")->click(); },
         Str::YES_BUTTON_TEXT, true},
        {"Escape, Yes", [](ProgressDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, Str::YES_BUTTON_TEXT, true},
    };
    // Each case gets its own dialog, since a Yes hides it and the next case must start from a
    // visible one.
    for (const auto& c : cases) {
        ProgressDialog dialog;
        dialog.ShowCloseButton();
        dialog.show();
        QSignalSpy cancelled(&dialog, &ProgressDialog::CancelStitching);
        bool asked = false;
        // The flag is read as soon as the click or key press returns, so the question has to be
        // answered during that call and the answer is arranged first.
        AnswerNextQuestion(c.answer, asked);
        c.ask(dialog);
        EXPECT_TRUE(asked) << c.name;
        EXPECT_EQ(cancelled.count(), c.cancels ? 1 : 0) << c.name;
        EXPECT_EQ(dialog.isVisible(), !c.cancels) << c.name;
    }
}

// The task's progress reaches the percentage from its worker; when its future
// ends the dialog hides and goes without the cancel question or a cancel.
TEST(ProgressDialogTest, AFollowedTaskShowsItsProgressAndTheDialogGoesWhenItsFutureEnds)
{
    // Holds the task at 42 until the test lets go. It is atomic because the worker reads it while
    // the test thread writes it, and declared before the task so that it outlives it.
    std::atomic<bool> release{false};
    Kvl::Tests::FakeTask task([&release](Kvl::Tests::FakeTask& self, Kvl::Services::TaskJob&) {
        self.SetProgressValue(42);
        while (!release.load())
            QThread::msleep(5);
    });
    // Created on the heap because it is deleted when the task ends; the QPointer turning null is
    // how the test sees that.
    QPointer<ProgressDialog> dialog = new ProgressDialog;
    QSignalSpy cancels(dialog.data(), &ProgressDialog::CancelStitching);
    // The task reports 42 only once, so the dialog follows it before it starts.
    dialog->Follow(task);
    dialog->show();
    (void)task.Start();
    const auto percentage = [&dialog] { return dialog->findChild<QLabel*>("lbl_percentage")->text(); };
    ASSERT_TRUE(Kvl::AppCreate::Testing::WaitFor([&] { return percentage() == QStringLiteral("42%"); }))
        << percentage().toStdString();
    EXPECT_TRUE(dialog->isVisible());

    release = true;
    ASSERT_TRUE(Kvl::AppCreate::Testing::WaitFor([&] {
        // Processing events outside a running event loop need not carry out a deleteLater(), so
        // the deferred deletion is delivered by hand; otherwise the pointer could stay set until
        // the wait gives up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }));
    // The spy keeps its count after the dialog is gone, so zero covers the closing too.
    EXPECT_EQ(cancels.count(), 0);
    EXPECT_TRUE(task.GetFuture().isFinished());
}

} // namespace
