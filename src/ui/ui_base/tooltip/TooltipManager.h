#pragma once

#include "kvl_ui_base_export.h"

#include <QList>
#include <QObject>
#include <QString>

class QWidget;

namespace Kvl::UiBase {

class ATooltipObject;
class TooltipManagerPrivate;

// Registry of the custom tooltips: keeps each controller under a group name so
// that showing one hides the others of its group, and gives each view one
// tooltip layer (a floating panel over the view), of which at most one is
// visible. Controllers register and unregister themselves; it owns none.
class KVL_UI_BASE_EXPORT TooltipManager : public QObject {
    Q_OBJECT

public:
    // The process-wide registry, made on first use and deleted at process exit.
    static TooltipManager& GetInstance();
    // The process-wide registry when it exists, never creating it; null
    // before first use and after process exit. Destructors go through this.
    static TooltipManager* ExistingInstance();

    // An independent registry.
    explicit TooltipManager(QObject* parent = nullptr);
    ~TooltipManager() override;

    TooltipManager(const TooltipManager&) = delete;
    TooltipManager& operator=(const TooltipManager&) = delete;

    void AddTooltip(ATooltipObject* tooltip, const QString& group);
    // Removes it from every group it was listed in.
    void RemoveTooltip(ATooltipObject* tooltip);
    // An empty group stands for the group of except.
    void HideAllTooltipsInGroupExcept(ATooltipObject* except, const QString& group);
    // Null without a view among the tooltip's ancestors.
    QWidget* getTooltipLayer(ATooltipObject* tooltip);
    // Shows (and raises) or hides the current layer; hides all others.
    void onViewVisibilityChange(bool visible);

    // The first group, in name order, listing the tooltip; empty for none.
    QString GroupOf(const ATooltipObject* tooltip) const;
    QList<ATooltipObject*> TooltipsInGroup(const QString& group) const;
    bool HasGroup(const QString& group) const;
    QWidget* LayerOf(const QWidget* view) const;
    int LayerCount() const;
    QWidget* CurrentLayer() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void onLayerDeleted(QObject* layer = nullptr);

private:
    TooltipManagerPrivate* const d_ptr;
};

} // namespace Kvl::UiBase
