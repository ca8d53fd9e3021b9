#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/tooltip/ATooltipEx.h>

#include <QObject>
#include <QSize>
#include <QString>

class QStackedWidget;
class QWidget;

namespace Kvl::UiBase {

// Builds extended tooltips by class name and adds pages to them.
class KVL_UI_BASE_EXPORT TooltipExFactory : public QObject {
    Q_OBJECT

public:
    static const QString TooltipExClass;
    static const QString InfoDialogClass;

    // The process-wide factory, made on first use and deleted at process exit.
    static TooltipExFactory& GetInstance();

    explicit TooltipExFactory(QObject* parent = nullptr);
    ~TooltipExFactory() override;

    // Null for a class name other than TooltipExClass and InfoDialogClass.
    QWidget* CreateExtendedTooltip(QWidget* parent, const QString& title, const QString& content, QWidget* advanced,
                                   bool fixedMaxWidth, int maxWidth, ATooltipEx::EWidgetExVisibility visibility,
                                   const QString& className);
    QWidget* CreateExtendedTooltip(QWidget* parent, const QString& title, const QString& content,
                                   const QString& picturePath, const QSize& pictureSize, bool fixedMaxWidth,
                                   int maxWidth, ATooltipEx::EWidgetExVisibility visibility, const QString& className);
    QWidget* CreateExtendedTooltip(QWidget* parent, const QString& title, const QString& content, const QString& text,
                                   bool fixedMaxWidth, int maxWidth, ATooltipEx::EWidgetExVisibility visibility,
                                   const QString& className);

    // False, with index untouched, for a null tooltip, one without pages or a
    // page that cannot be made.
    bool AddStaticPage(ATooltipEx* tooltip, const QString& text, const QString& keyword, int& index);
    bool AddStaticPage(ATooltipEx* tooltip, const QString& picturePath, const QSize& size, const QString& keyword,
                       int& index);
    bool AddStaticPage(ATooltipEx* tooltip, QWidget* page, const QString& keyword, int& index,
                       ATooltipEx::EWidgetType type);

private:
    void SetWidgetProperties(QWidget* page, ATooltipEx::EWidgetType type, const QString& keyword);
    QWidget* CreateWidgetFromText(const QString& text);
    // Null when the picture cannot be loaded.
    QWidget* CreateWidgetFromPicture(const QString& path, const QSize& size);
    QStackedWidget* CreateAdvancedWidget(const QString& text, const QString& keyword);
    QStackedWidget* CreateAdvancedWidget(const QString& path, const QSize& size, const QString& keyword);
    QStackedWidget* CreateAdvancedWidget(QWidget* page, const QString& keyword);
    QStackedWidget* InternalCreateAdvancedWidget(QWidget* page);
    QWidget* InternalCreateExtendedTooltip(QWidget* parent, const QString& title, const QString& content,
                                           QStackedWidget* advanced, bool fixedMaxWidth, int maxWidth,
                                           ATooltipEx::EWidgetExVisibility visibility, const QString& className);
    bool AddPage(ATooltipEx* tooltip, QWidget* page, ATooltipEx::EWidgetType type, const QString& keyword, int& index);
};

} // namespace Kvl::UiBase
