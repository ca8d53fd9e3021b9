#pragma once

#include "kvl_ui_base_export.h"
#include "ui_base/dialog/DialogTypes.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QUrl;

namespace Kvl {
namespace UiBase {

class TaskDialogPrivate;

// The system's message box: a frameless, application-modal dialog with an
// icon, a title and an optional message (or a caller's widget), up to four
// push buttons chosen by a button set, and a drag strip along its top.
//
// Caller texts are plain text unless the caller asks for rich text; links in
// rich text open in the browser only when they are https addresses.
class KVL_UI_BASE_EXPORT TaskDialog : public QDialog {
    Q_OBJECT

public:
    // Opens an address that passed the link filter; answers whether it did.
    using LinkOpener = std::function<bool(const QUrl&)>;

    // The picture of a button that goes on without doing the step asked
    // about ("Skip"), for a custom button of a set.
    static const char* const SKIP_ICON;

    TaskDialog(QWidget* parent, const QString& text, UiToolkit::EDialogButtons buttons, UiToolkit::EDialogIcon icon,
               const QList<UiToolkit::SIconButton>& customButtons = {}, int maxWidth = 0, int minWidth = 0,
               UiToolkit::ETextFormat textFormat = UiToolkit::ETextFormat_Plain);
    TaskDialog(QWidget* parent, const QString& title, const QString& message, UiToolkit::EDialogButtons buttons,
               UiToolkit::EDialogIcon icon, const QList<UiToolkit::SIconButton>& customButtons = {}, int maxWidth = 0,
               int minWidth = 0, UiToolkit::ETextFormat textFormat = UiToolkit::ETextFormat_Plain);
    TaskDialog(QWidget* parent, QWidget* widget, bool noMargins, UiToolkit::EDialogButtons buttons,
               UiToolkit::EDialogIcon icon, const QList<UiToolkit::SIconButton>& customButtons = {});
    ~TaskDialog() override;

    // The current EDialogResult; Cancel until a button is clicked.
    int dialogResult() const;
    // Index 0 to 3 is button1 to button4; other indexes do nothing.
    void enableButton(int index, bool enabled);
    // Widget form only: replaces (and deletes) the embedded widget.
    void setWidget(QWidget* widget);

    // Each runs a dialog modally, deletes it and returns its result.
    static int showMessage(QWidget* parent, const QString& text, UiToolkit::EDialogButtons buttons,
                           UiToolkit::EDialogIcon icon, const QList<UiToolkit::SIconButton>& customButtons = {},
                           int maxWidth = 0, int minWidth = 0,
                           UiToolkit::ETextFormat textFormat = UiToolkit::ETextFormat_Plain);
    static int showMessage(QWidget* parent, const QString& title, const QString& message,
                           UiToolkit::EDialogButtons buttons, UiToolkit::EDialogIcon icon,
                           const QList<UiToolkit::SIconButton>& customButtons = {}, int maxWidth = 0, int minWidth = 0,
                           UiToolkit::ETextFormat textFormat = UiToolkit::ETextFormat_Plain);
    static int showErrorMessage(QWidget* parent, const QString& text, UiToolkit::EDialogButtons buttons,
                                const QList<UiToolkit::SIconButton>& customButtons = {}, int maxWidth = 0,
                                int minWidth = 0, UiToolkit::ETextFormat textFormat = UiToolkit::ETextFormat_Plain);
    static int showErrorMessage(QWidget* parent, const QString& title, const QString& message,
                                UiToolkit::EDialogButtons buttons,
                                const QList<UiToolkit::SIconButton>& customButtons = {}, int maxWidth = 0,
                                int minWidth = 0, UiToolkit::ETextFormat textFormat = UiToolkit::ETextFormat_Plain);
    static int showWarningMessage(QWidget* parent, const QString& text, UiToolkit::EDialogButtons buttons,
                                  const QList<UiToolkit::SIconButton>& customButtons = {}, int maxWidth = 0,
                                  int minWidth = 0, UiToolkit::ETextFormat textFormat = UiToolkit::ETextFormat_Plain);
    static int showWarningMessage(QWidget* parent, const QString& title, const QString& message,
                                  UiToolkit::EDialogButtons buttons,
                                  const QList<UiToolkit::SIconButton>& customButtons = {}, int maxWidth = 0,
                                  int minWidth = 0, UiToolkit::ETextFormat textFormat = UiToolkit::ETextFormat_Plain);
    static int showQuestionMessage(QWidget* parent, const QString& text, UiToolkit::EDialogButtons buttons,
                                   const QList<UiToolkit::SIconButton>& customButtons = {}, int maxWidth = 0,
                                   int minWidth = 0, UiToolkit::ETextFormat textFormat = UiToolkit::ETextFormat_Plain);
    static int showQuestionMessage(QWidget* parent, const QString& title, const QString& message,
                                   UiToolkit::EDialogButtons buttons,
                                   const QList<UiToolkit::SIconButton>& customButtons = {}, int maxWidth = 0,
                                   int minWidth = 0, UiToolkit::ETextFormat textFormat = UiToolkit::ETextFormat_Plain);
    static int showWidget(QWidget* parent, QWidget* widget, bool noMargins, UiToolkit::EDialogButtons buttons,
                          UiToolkit::EDialogIcon icon, const QList<UiToolkit::SIconButton>& customButtons = {});

    // Opens a link of a rich text: https addresses with a host only. Returns
    // false, without opening anything, for every other address.
    static bool openLink(const QUrl& url);
    // Replaces the opener behind openLink (the desktop's browser by default),
    // e.g. so that tests open nothing; an empty opener restores the default.
    // Returns the opener that was in place.
    static LinkOpener setLinkOpener(LinkOpener opener);

public slots:
    void onButton1Enabled(bool enabled);
    void onButton2Enabled(bool enabled);
    void onButton3Enabled(bool enabled);
    void onButton4Enabled(bool enabled);
    void on_closebutton_clicked();
    void on_button_1_clicked();
    void on_button_2_clicked();
    void on_button_3_clicked();
    void on_button_4_clicked();
    void onLinkActivated(const QString& link);

protected:
    TaskDialog(TaskDialogPrivate& dd, QWidget* parent, const QString& text, UiToolkit::EDialogButtons buttons,
               UiToolkit::EDialogIcon icon, const QList<UiToolkit::SIconButton>& customButtons, int maxWidth,
               int minWidth, UiToolkit::ETextFormat textFormat = UiToolkit::ETextFormat_Plain);
    TaskDialog(TaskDialogPrivate& dd, QWidget* parent, const QString& title, const QString& message,
               UiToolkit::EDialogButtons buttons, UiToolkit::EDialogIcon icon,
               const QList<UiToolkit::SIconButton>& customButtons, int maxWidth, int minWidth,
               UiToolkit::ETextFormat textFormat = UiToolkit::ETextFormat_Plain);
    TaskDialog(TaskDialogPrivate& dd, QWidget* parent, QWidget* widget, bool noMargins,
               UiToolkit::EDialogButtons buttons, UiToolkit::EDialogIcon icon,
               const QList<UiToolkit::SIconButton>& customButtons);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::unique_ptr<TaskDialogPrivate> d;

private:
    void initialize(const QString& title, const QString& message, UiToolkit::EDialogButtons buttons,
                    UiToolkit::EDialogIcon icon, const QList<UiToolkit::SIconButton>& customButtons, int maxWidth,
                    int minWidth, UiToolkit::ETextFormat textFormat);
    void initialize(QWidget* widget, bool noMargins, UiToolkit::EDialogButtons buttons, UiToolkit::EDialogIcon icon,
                    const QList<UiToolkit::SIconButton>& customButtons);
    void buildForm();
    void connectSignalSlots();
    void applyTextFormat(QLabel* label, UiToolkit::ETextFormat format);
    void applyIcon(UiToolkit::EDialogIcon icon);
    QList<QPushButton*> applyButtonSet(UiToolkit::EDialogButtons buttons);
    void applyCustomButtons(const QList<QPushButton*>& shown, const QList<UiToolkit::SIconButton>& customButtons);
    void fitWidth(int maxWidth, int minWidth);
    void updateMoveArea();
    void updateShape();
    QList<QWidget*> shownParts() const;
    void onButtonClicked(QPushButton* button);
    QPushButton* buttonAt(int index) const;

    static int runAndDelete(TaskDialog* dialog);
};

} // namespace UiBase
} // namespace Kvl
