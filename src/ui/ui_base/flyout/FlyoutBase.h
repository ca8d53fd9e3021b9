#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/window/EDirection.h>

#include <QColor>
#include <QRect>
#include <QWidget>

#include <memory>

class QGraphicsDropShadowEffect;
class QLabel;
class QLayoutItem;
class QPushButton;
class QSpacerItem;
class QToolButton;

namespace Kvl::UiBase {

class FlyoutBasePrivate;
class QtUiToolkit;

// The frame of a command's option panel: a title row with close and reset
// buttons, the command's panel, an optional folding "Advanced" section, Cancel
// and Apply, and an optional information strip. The buttons become signals the
// owning command answers; busy mode locks them while the command works. The
// flyout is a plain widget: whoever shows it decides whether it is a popup, a
// child or a window.
class KVL_UI_BASE_EXPORT FlyoutBase : public QWidget {
    Q_OBJECT

public:
    // Made through the toolkit factory; these refuse a null main panel and
    // answer null with a warning, as a flyout without a panel has nothing to show.
    static FlyoutBase* Create(const QString& title, QWidget* mainPanel, QWidget* advancedPanel, bool closeVisible,
                              bool cancelVisible, bool applyVisible, bool resetVisible, QWidget* parent = nullptr);
    static FlyoutBase* CreateWithInfo(QWidget* parent, const QString& title, QWidget* mainPanel,
                                      const QString& infoText, bool closeVisible, bool cancelVisible, bool applyVisible,
                                      bool resetVisible, QWidget* advancedPanel = nullptr);

    ~FlyoutBase() override;

    QString Title() const;
    void SetTitle(const QString& title);

    QWidget* MainPanel() const;
    QWidget* AdvancedPanel() const;
    QWidget* InfoDialog() const;

    QToolButton* ToolButton() const;
    void SetToolButton(QToolButton* button);

    void SetCloseButtonVisible(bool visible);
    bool IsCloseButtonVisible() const;
    void SetResetButtonVisible(bool visible);
    bool IsResetButtonVisible() const;
    void SetCancelButtonVisible(bool visible);
    void SetApplyButtonVisible(bool visible);
    void SetCancelButtonText(const QString& text);
    void SetApplyButtonText(const QString& text);
    void SetApplyButtonEnabled(bool enabled);
    // Apply doubles as Cancel in busy mode; the separate Cancel button goes.
    void SetToggleApplyButtonEnabled(bool enabled);

    // Shows or hides the title's information button; widget (may be null)
    // becomes the information panel docked below the flyout.
    void EnableInfoButton(bool enable, QWidget* widget);
    // Places an information dialog relative to the flyout's rectangle.
    void SetBounds(const QRect& flyoutRect, const QRect& subRect);
    void AddSubWidget(QWidget* widget, EDirection direction);
    void RemoveSubWidget(QWidget* widget);
    // globalPoint is kept in the coordinates of widget (the parent when null).
    void SetReferencePoint(const QPoint& globalPoint, QWidget* widget, const QPoint& offset);

signals:
    void CloseFlyout();
    void ResetValues();
    void CancelChanges();
    void ApplyChanges();
    void EnterBusyMode();
    void ExitBusyMode();
    void FlyoutResized();
    void SubWidgetVisibilityChanged(bool visible);
    void SetPartialBackgroundColor(bool enable, QRect area, QColor color);
    // Declared for the owning command, which may forward its own Escape
    // handling through it; the flyout itself never emits it.
    void ESCKeyReleased();

public slots:
    void on_close_button_clicked();
    void on_reset_button_clicked();
    void on_cancel_button_clicked();
    void on_apply_button_clicked();
    void on_advanced_button_clicked();
    void on_info_button_clicked();
    void on_ibutton_clicked();
    void CloseMe();
    void OnEnterBusyMode();
    void OnExitBusyMode();

protected:
    FlyoutBase(const QString& title, QWidget* mainPanel, QWidget* advancedPanel, bool closeVisible, bool cancelVisible,
               bool applyVisible, bool resetVisible, QWidget* parent);
    FlyoutBase(QWidget* parent, const QString& title, QWidget* mainPanel, const QString& infoText, bool closeVisible,
               bool cancelVisible, bool applyVisible, bool resetVisible, QWidget* advancedPanel);

    void CreateInfoPanel(const QString& title, const QString& text);
    void SetInfoPanel(bool collapse);
    void SetAdvancedPanel(bool visible);
    void SetButtonVisible(QPushButton* button, bool visible);
    void SetShadow(QGraphicsDropShadowEffect*& effect);
    void PrepareSpacerItemGeometryMap();
    void AddSpacerItemToGeometryMap(QSpacerItem* spacer);
    void SetSpacerVirtualVisibility(QSpacerItem* spacer, bool visible);
    int FindItemIndexInLayout(QLayoutItem* item) const;
    QLabel* GetTitleLabel() const;
    QToolButton* GetResetButton() const;
    QToolButton* GetCloseButton() const;
    QRect GetTitleRegionForMoving() const;
    bool GetPositionOnReferencePoint(QPoint& position) const;
    void SetInfoWidgetPos();
    static void SetFlyoutPropertyForAllChildWidgets(QWidget* widget);

    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class QtUiToolkit;
    Q_DISABLE_COPY(FlyoutBase)

    void BuildCommon(const QString& title, QWidget* mainPanel, QWidget* advancedPanel, bool closeVisible,
                     bool cancelVisible, bool applyVisible, bool resetVisible);
    void ApplyButtonRule();
    bool ApplyOrCancelVisible() const;

    std::unique_ptr<FlyoutBasePrivate> d;
};

} // namespace Kvl::UiBase
