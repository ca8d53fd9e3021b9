// The feedback form as a user sees it, on a real display; the picture is kept.
#include "ScreenshotSupport.h"

#include <ui_toolkit/feedback/FeedbackDialog.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

namespace Kvl::UiToolkit {
namespace {

using namespace Kvl::TestSupport;

TEST(FeedbackDialogScreensTest, ShowsTheFreshForm)
{
    FeedbackDialog dialog(nullptr);
    dialog.show();
    const QImage image = Shoot(dialog, QStringLiteral("feedback_dialog"));
    auto* email = dialog.findChild<QLineEdit*>(QStringLiteral("emailEdit"));
    auto* send = dialog.findChild<QPushButton*>(QStringLiteral("button2"));
    auto* contact = dialog.findChild<QCheckBox*>(QStringLiteral("contactBox"));
    ASSERT_TRUE(email && send && contact);
    EXPECT_EQ(image.size(), dialog.size());
    EXPECT_TRUE(email->isVisible());
    EXPECT_TRUE(send->isVisible());
    EXPECT_FALSE(send->isEnabled());
    EXPECT_FALSE(contact->isChecked());
    // The address field's grey border on its left edge.
    const QPoint border = email->mapTo(&dialog, QPoint(0, email->height() / 2));
    const QColor edge = image.pixelColor(border);
    EXPECT_NEAR(edge.red(), 155, 30);
    EXPECT_NEAR(edge.green(), 155, 30);
    EXPECT_NEAR(edge.blue(), 155, 30);
}

} // namespace
} // namespace Kvl::UiToolkit
