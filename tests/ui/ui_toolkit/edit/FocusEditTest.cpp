/*
 * Checks that the line edit and the text edit both emit FocusChanged with true on gaining the
 * focus and false on losing it.
 */
#include <ui_toolkit/edit/QFocusLineEdit.h>
#include <ui_toolkit/edit/QFocusTextEdit.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QSignalSpy>

using namespace Kvl::UiToolkit;

namespace {

template<typename Edit>
class FocusEditTest : public ::testing::Test {};

using FocusEdits = ::testing::Types<QFocusLineEdit, QFocusTextEdit>;
TYPED_TEST_SUITE(FocusEditTest, FocusEdits);

TYPED_TEST(FocusEditTest, AnnouncesGainingAndLosingTheFocus)
{
    TypeParam edit;
    QSignalSpy spy(&edit, &TypeParam::FocusChanged);
    // The focus events are sent straight to the edit, so the test needs neither a shown window nor
    // real keyboard focus.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &focusIn);
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &focusOut);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toBool(), true);
    EXPECT_EQ(spy.at(1).at(0).toBool(), false);
}

} // namespace
