/*
 * Puts style sheets through Qt's own parser and fails when Qt says it could not parse one.
 * ParseWarnings routes Qt's messages into CapturedWarnings, polishes a few widgets with the sheet,
 * puts the earlier handler back and returns the parse complaints. One test feeds it a broken
 * sheet, because the empty lists expected from the real sheets prove something only if a bad one
 * is noticed.
 */
#include <common_res/Styles.h>

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

using Kvl::Resource::Styles;

// Shared at namespace scope because qInstallMessageHandler takes a plain function pointer, which
// cannot carry a capture.
QStringList CapturedWarnings;

void CaptureMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    CapturedWarnings << message;
}

// Applies a sheet to a small widget tree like the ones the sheets are made for
// and collects what Qt's style-sheet parser reports while polishing it.
QStringList ParseWarnings(const QString& sheet)
{
    CapturedWarnings.clear();
    // The handler is process-wide, so the earlier one is kept and put back before returning.
    const QtMessageHandler previous = qInstallMessageHandler(CaptureMessage);
    {
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("styledDialog"));
        auto* layout = new QVBoxLayout(&dialog);
        auto* label = new QLabel(QStringLiteral("text"), &dialog);
        auto* button = new QToolButton(&dialog);
        auto* menu = new QMenu(&dialog);
        menu->addAction(QStringLiteral("item"));
        button->setMenu(menu);
        layout->addWidget(label);
        layout->addWidget(button);
        dialog.setStyleSheet(sheet);
        for (QWidget* widget : {static_cast<QWidget*>(&dialog), static_cast<QWidget*>(label),
                                static_cast<QWidget*>(button), static_cast<QWidget*>(menu)}) {
            // Each widget also gets the sheet directly, so it is parsed for the widget itself and
            // not just inherited from the dialog.
            widget->setStyleSheet(sheet);
            widget->ensurePolished();
        }
        dialog.show();
        menu->ensurePolished();
    }
    qInstallMessageHandler(previous);
    // Other Qt messages, such as those from the platform plugin, must not fail a sheet.
    QStringList parseWarnings;
    for (const QString& message : CapturedWarnings) {
        if (message.contains(QStringLiteral("Could not parse"))) {
            parseWarnings << message;
        }
    }
    return parseWarnings;
}

TEST(StyleSheetParseTest, BrokenSheetIsDetected)
{
    // The rule's closing brace is left out.
    EXPECT_FALSE(ParseWarnings(QStringLiteral("QToolButton { color: red; ")).isEmpty());
}

TEST(StyleSheetParseTest, EveryProducedSheetIsAccepted)
{
    const Styles& styles = Styles::Instance();
    const QString normal = QStringLiteral(":/resources/images/sys_normal.png");
    const QString hover = QStringLiteral(":/resources/images/sys_hover.png");
    const struct {
        const char* name;
        // Sheets with placeholders are filled first, as a bare %1 is not valid style-sheet text.
        QString sheet;
    } cases[] = {
        {"DialogGeneral", styles.DialogGeneral().arg(QStringLiteral("styledDialog"))},
        {"DialogToolTip", styles.DialogToolTip()},
        {"ToolButtonSystem", styles.ToolButtonSystem().arg(normal).arg(hover)},
        {"ToolButtonSystemClose", styles.ToolButtonSystemClose().arg(normal).arg(hover)},
        {"ToolButtonOnToolPalette", styles.ToolButtonOnToolPalette()},
        {"MenuMain", styles.MenuMain()},
        {"Separator", styles.Separator()},
        {"AppTitle", styles.AppTitle()},
        {"MenuBlueTheme", styles.MenuBlueTheme()},
    };
    for (const auto& sheetCase : cases) {
        EXPECT_EQ(ParseWarnings(sheetCase.sheet), QStringList()) << sheetCase.name;
    }
}

} // namespace
