#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_toolkit/ringmenu/RingMenuItem.h>

#include <QPixmap>

namespace Kvl::UiToolkit {

class IconRingMenuItemPrivate;

// Where an icon item puts its icon and label.
enum EIconTextAlignment {
    EIconTextAlignment_Band = 0,      // icon in the band, horizontal label under it
    EIconTextAlignment_BandAlike = 1, // the same
    EIconTextAlignment_ArcStart = 2,  // icon at the start end of the arc, label along the rest
    EIconTextAlignment_ArcEnd = 3     // icon at the far end
};

// A ring item that shows an upright icon at a point that follows its angle,
// and optionally a label. A top-level icon item is a pie wedge; the items of
// a sub-menu are ring sectors.
class KVL_UI_TOOLKIT_EXPORT IconRingMenuItem : public RingMenuItem {
    Q_OBJECT

public:
    IconRingMenuItem(QAction* action, UiBase::BaseViewController* controller, QString iconFile,
                     QWidget* parent = nullptr);
    ~IconRingMenuItem() override;

    static IconRingMenuItem* CreateIconRingMenuItem(UiBase::BaseViewController* controller, QString iconFile,
                                                    QString largeIconFile, QString text, QWidget* parent,
                                                    QObject* receiver = nullptr, const char* slot = nullptr,
                                                    bool checkable = false, bool enabled = true,
                                                    QKeySequence shortcut = QKeySequence(),
                                                    QString statusTip = QString());
    static IconRingMenuItem* CreateIconRingMenuItem(QAction* action, UiBase::BaseViewController* controller,
                                                    QString iconFile, QString largeIconFile, QString text,
                                                    QWidget* parent, QObject* receiver = nullptr,
                                                    const char* slot = nullptr, bool checkable = false,
                                                    bool enabled = true, QKeySequence shortcut = QKeySequence(),
                                                    QString statusTip = QString());

    // Loads name@2x beside a file when there is one, so icons stay sharp at
    // a device pixel ratio of 2.
    static QPixmap LoadPixmap(const QString& fileName);

    QPixmap Icon() const;
    void SetIcon(const QPixmap& icon);
    void SetIcon(QString fileName);
    // The large icon when one is set, else the icon.
    QPixmap LargeIcon() const;
    void SetLargeIcon(const QPixmap& icon);
    void SetLargeIcon(QString fileName);
    void SetAlternateIcon(QString fileName);
    void SetHighlightIcon(QString fileName);
    void SetDisplayText(bool display);
    void SetShowTextOnlyWhenExpanded(bool only);
    void SetShowTextOnlyWhenHighlighted(bool only);
    void SetCopyIconToParentMenuItem(bool copy);
    void SetUseDynamicImage(bool use);
    bool UseDynamicImage() const;
    void SetDynamicImage(QPixmap* image);
    void SetIconDisplaySize(int size);
    void SetIconVerticalOffset(int offset);
    EIconTextAlignment IconTextAlignment() const;
    void SetIconTextAlignment(EIconTextAlignment alignment);
    void SetBaseIconPositionMagicNumber(double value);
    // The icon's centre in widget coordinates.
    QPointF IconCenter() const;

    void SetSubMenuItem(bool subMenuItem) override;
    bool MouseMoved(QMouseEvent* event) override;
    void MouseLeft(QEvent* event) override;

signals:
    void ChangeBaseIcon();

protected:
    IconRingMenuItem(IconRingMenuItemPrivate& d, QAction* action, UiBase::BaseViewController* controller,
                     QWidget* parent);

    bool event(QEvent* event) override;

    IconRingMenuItemPrivate* d_func();
    const IconRingMenuItemPrivate* d_func() const;
};

} // namespace Kvl::UiToolkit
