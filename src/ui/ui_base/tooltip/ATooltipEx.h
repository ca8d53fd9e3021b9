#pragma once

#include "kvl_ui_base_export.h"

#include <QFrame>
#include <QLayout>
#include <QMetaType>
#include <QSize>

class QStackedWidget;

namespace Kvl::UiBase {

class ATooltipExPrivate;

// Framed help panel: a title, a content text and an optional advanced part, a
// stack of pages (text, picture or any widget) shown one at a time, which
// expands and collapses. Holds the page and width logic; the concrete frames
// bring the form.
class KVL_UI_BASE_EXPORT ATooltipEx : public QFrame {
    Q_OBJECT

public:
    // Names of the dynamic properties every page carries.
    static const char* const WIDGETTYPE_PROP;
    static const char* const KEYWORD_PROP;
    static const char* const ORIGSIZE_PROP;

    enum EWidgetType { eWidgetTypeText = 0, eWidgetTypePicture = 1, eWidgetTypeWidget = 2 };

    enum EWidgetExVisibility {
        eWidgetExHidden = 0,     // collapsed when shown, a click toggles
        eWidgetExShown = 1,      // expanded when shown, a click toggles
        eWidgetExAlwaysShown = 2 // always expanded
    };

    ~ATooltipEx() override;

    // Bounding size of a label's text wrapped in width; (0, 0) for other widgets.
    static QSize FindTextLabelSize(QWidget* widget, int width);

    // Ignored unless maxWidth > 0.
    void SetMaxWidthForAllAdvancedWidgets(int maxWidth);
    void SetAdvancedWidgetWidth(QWidget* page);
    QStackedWidget* const& AdvancedWidgets() const;

    EWidgetExVisibility Visibility() const;
    bool IsFixedMaxWidth() const;
    int NormalWidth() const;
    int MaxWidth() const;

    // Only a TooltipObject can drive the pages; false for anything else.
    bool ConnectTo(QObject* controller);
    bool DisconnectFrom(QObject* controller);

    virtual int GetAdvancedWidgetMargins() const = 0;
    virtual void SetParams(const QString& title, const QString& content, QStackedWidget* advanced, bool fixedMaxWidth,
                           int maxWidth, EWidgetExVisibility visibility) = 0;
    virtual bool IsAdvancedWidgetVisible() const = 0;

public slots:
    void OnIndexChanged(int index);
    void OnKeywordChanged(const QString& keyword);

protected:
    ATooltipEx(ATooltipExPrivate& d, QWidget* parent);

    virtual void SetHeightOnAdvancedWidgetHidden(int width) = 0;
    virtual void OnAdvancedWidgetVisibilityChange(bool visible) = 0;
    virtual void AddWidgetToLayout(QWidget* widget) = 0;

    void SetAdvancedWidget(QStackedWidget* stack);
    void SetAdvancedWidgetVisibility(bool visible);
    void InternalSetAdvancedWidgetWidth(QWidget* page, int width);
    bool GetCurrentAdvancedWidgetSize(QSize& size) const;
    void UpdateContent();
    // Max width when it is fixed or the advanced part shows, else the normal width.
    void SetWidth();
    void Initialize();
    // Shows the current page of the advanced part and fits its container
    // (with the container layout's margins) around it.
    void ShowCurrentAdvancedPage(QWidget* container, const QLayout* containerLayout);
    // Horizontal margins around the advanced part: the form's and the container's.
    static int HorizontalMargins(const QLayout* outer, const QLayout* inner);

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

    ATooltipExPrivate* const d_ptr;
};

} // namespace Kvl::UiBase

Q_DECLARE_METATYPE(Kvl::UiBase::ATooltipEx::EWidgetType)
