#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_base/window/EArrowPosition.h>

#include <QDialog>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <memory>

class QColor;

namespace Kvl::UiToolkit {

class PopUpWidget;
class SDialogPrivate;

// Base of the toolkit's frameless, translucent popups: an optional drop
// shadow, an outline path (the widget's rectangle unless a subclass says
// otherwise), a title kept apart from the window's, keys that may be kept from
// closing it, and a rich tooltip shown in an arrowed popup instead of Qt's text.
class KVL_UI_TOOLKIT_EXPORT SDialog : public QDialog {
    Q_OBJECT

public:
    static const char* const OBJECT_NAME;

    explicit SDialog(QWidget* parent = nullptr);
    ~SDialog() override;

    SDialog(const SDialog&) = delete;
    SDialog& operator=(const SDialog&) = delete;

    // The colour argument is not used: the shadow keeps the effect's own colour
    // and takes only the alpha (0.0 to 1.0). Off on a dialog that never had a
    // shadow creates no effect.
    void SetShadow(bool enabled, double blurRadius, QPointF offset, double alpha, const QColor& color);
    bool Shadow() const;
    QColor ShadowColor() const;

    // With false, Escape, Return and Enter neither close nor accept the dialog.
    void SetDismissByDefaultEvents(bool dismiss);
    bool DismissByDefaultEvents() const;

    void EnableTooltip(bool enable);
    bool IsTooltipEnabled() const;
    // The dialog owns its control: a different one replaces and deletes it.
    void SetTooltipControl(QWidget* control);
    QWidget* TooltipControl() const;
    void SetPreferredTooltipArrowPosition(UiBase::EArrowPosition position);
    UiBase::EArrowPosition PreferredTooltipArrowPosition() const;
    // Null until the tooltip is first enabled.
    PopUpWidget* TooltipPopup() const;

    // The dialog's own title; the window title stays untouched.
    virtual QString GetWindowTitle() const;
    virtual void SetWindowTitle(const QString& title);

    QPainterPath ShapePath() const;

protected:
    SDialog(SDialogPrivate& d, QWidget* parent);

    virtual void Initialize();

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    virtual bool Hovered() const;
    // Recomputes the outline; by default the dialog's rectangle.
    virtual void GetShapePath();
    void SetShapePath(const QPainterPath& path);

    // The anchor is the centre of the dialog's own outline; the arguments are
    // there for subclasses that anchor elsewhere.
    void ShowTooltip(QObject* sender, QPoint cursor, const QPainterPath& path);
    void HideTooltip();

    SDialogPrivate* d_func() { return d_ptr.get(); }
    const SDialogPrivate* d_func() const { return d_ptr.get(); }

private:
    const std::unique_ptr<SDialogPrivate> d_ptr;
};

} // namespace Kvl::UiToolkit
