#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/window/EDirection.h>

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>

class QAbstractButton;
class QMouseEvent;
class QToolButton;

namespace Kvl::UiBase {

class MDialogBasePrivate;
class QtUiToolkit;

// A frameless dialog that shows a flyout panel as a movable window: the
// flyout's title bar drags the dialog and its close signal rejects it. Made
// only through QtUiToolkit::CreateFlyoutDialog. When no flyout could be made
// every operation does nothing and the readers answer null or empty.
class KVL_UI_BASE_EXPORT MDialogBase : public QDialog {
public:
    ~MDialogBase() override;

    QString Title() const;
    void SetTitle(const QString& title);

    QWidget* MainPanel() const;
    QWidget* AdvancedPanel() const;
    QWidget* InfoDialog() const;

    void SetCloseButtonVisible(bool visible);
    void SetCancelButtonText(QString text);
    void SetApplyButtonText(QString text);
    void SetCancelButtonVisible(bool visible);
    void SetApplyButtonVisible(bool visible);
    void SetApplyButtonEnabled(bool enabled);
    // Apply doubles as Cancel; the separate Cancel button is hidden.
    void SetToggleApplyButtonEnabled(bool enabled);

    void EnableInfoButton(bool enable, QWidget* widget);
    void SetBounds(const QRect& flyoutRect, const QRect& subRect);
    void AddSubWidget(QWidget* widget, EDirection direction);
    void RemoveSubWidget(QWidget* widget);

    QToolButton* ToolButton() const;
    void SetToolButton(QToolButton* button);

    // The flyout's reference point, kept in the coordinates of the dialog's
    // parent widget.
    void SetReferencePoint(const QPoint& point, const QPoint& offset);

    // The caller's own buttons; a null button or receiver is ignored.
    void SetOKButton(QAbstractButton* button);
    void SetCancelButton(QAbstractButton* button);
    void BindCloseButton(QAbstractButton* button);
    void BindCloseButton(QObject* receiver, const char* member);
    void BindResetButton(QObject* receiver, const char* member);

    // Whether the dialog shows a flyout at all.
    bool HasFlyout() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class QtUiToolkit;
    Q_DISABLE_COPY(MDialogBase)

    MDialogBase(const QString& title, QWidget* mainPanel, QWidget* advancedPanel, bool showClose, bool showCancel,
                bool showApply, bool showReset, QWidget* parent);
    MDialogBase(QWidget* parent, const QString& title, QWidget* mainPanel, const QString& informationText,
                bool showClose, bool showCancel, bool showApply, bool showReset, QWidget* advancedPanel);

    void Initialize();
    void WatchChild(QWidget* widget);
    void ComputeTitleBar();
    bool IsMouseOnTitleBar(const QPoint& pos);
    void HandleMouseEvent(QWidget* watched, QMouseEvent* event);

    std::unique_ptr<MDialogBasePrivate> d;
};

} // namespace Kvl::UiBase
