#pragma once

#include "kvl_ui_base_export.h"

#include <QDialog>

#include <memory>

namespace Kvl {
namespace UiToolkit {

class DialogExPrivate;

// Base of dialogs that draw their own frame: moved by dragging a band along
// the top, resized (when frameless) by a grip at the bottom-right corner, and
// optionally deaf to the keys that would close or accept it.
class KVL_UI_BASE_EXPORT DialogEx : public QDialog {
    Q_OBJECT

public:
    // What a point of the dialog hits: the resize grip or nothing special.
    enum EHitArea { EHitArea_Grip = 3, EHitArea_None = 8 };

    explicit DialogEx(QWidget* parent = nullptr, bool frameless = false);
    ~DialogEx() override;

    // With false, Escape, Return and Enter no longer close or accept it.
    void SetDismissByDefaultEvents(bool dismiss);
    bool DismissByDefaultEvents() const;
    void SetMoveBarHeight(int height);
    int MoveBarHeight() const;
    // On: every direct child widget tracks the mouse too. Off does nothing.
    void EnableMouseTracking(bool on);
    // The band the dialog is dragged by and the grip, in dialog coordinates.
    QRect MoveArea() const;
    int HitTest(const QPoint& pos);

protected:
    DialogEx(DialogExPrivate& dd, QWidget* parent);

    void Initialize();
    void SetCursor();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    std::unique_ptr<DialogExPrivate> d;

private:
    void UpdateMoveArea();
    void UpdateGripAreas();
};

} // namespace UiToolkit
} // namespace Kvl
