#include <common_res/Styles.h>
#include <ui_base/button/AccessibleName.h>
#include <ui_base/button/ToolButton.h>
#include <ui_base/button/ToolButtonPrivate.h>
#include <ui_base/button/ToolButtonWithMenu.h>
#include <ui_base/toolbar/ToolBar.h>
#include <ui_base/tooltip/TooltipObject.h>
#include <ui_base/window/UiUtils.h>
#include <ui_base/window/WidgetPosCalculator.h>

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QtDebug>

namespace Kvl::UiBase {

namespace {

// The probe within which the cached icons report their size.
const QSize kIconProbeSize(300, 300);

void addPixmapFromFile(QIcon& icon, const QString& path, QIcon::Mode mode)
{
    const QPixmap pixmap(path);
    if (pixmap.isNull()) {
        qWarning() << "ToolButton: no picture could be loaded from" << path;
        return;
    }
    icon.addPixmap(pixmap, mode, QIcon::On);
}

// A disabled command's picture: the same drawing, faded. Qt's own greying
// leaves the light grey icons on the dark bars as they were, so a mode that
// cannot be used looked like one that can. Faded no further than a person
// still reads the drawing on the bar's face.
QPixmap FadedPixmap(const QPixmap& source)
{
    constexpr qreal kDisabledOpacity = 0.45;
    if (source.isNull())
        return source;
    QPixmap faded(source.size());
    faded.setDevicePixelRatio(source.devicePixelRatio());
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(kDisabledOpacity);
    painter.drawPixmap(0, 0, source);
    return faded;
}

// The button's picture in a mode, with its faded copy for the disabled state.
QSharedPointer<QIcon> IconWithDisabled(const QPixmap& pixmap)
{
    auto icon = QSharedPointer<QIcon>::create(pixmap);
    icon->addPixmap(FadedPixmap(pixmap), QIcon::Disabled, QIcon::On);
    icon->addPixmap(FadedPixmap(pixmap), QIcon::Disabled, QIcon::Off);
    return icon;
}

} // namespace

const QString ToolButton::COMMANDID_PROPERTY = QStringLiteral("CMDID_PROP");

ToolButtonPrivate::~ToolButtonPrivate()
{
    delete tooltipObject;
}

void ToolButtonPrivate::Reset()
{
    tooltipText.clear();
    locked = false;
}

ToolButton::ToolButton(QWidget* parent) : ToolButton(*new ToolButtonPrivate, parent) {}

ToolButton::ToolButton(QAction* action, ToolBar* toolbar, QWidget* parent)
    : ToolButton(*new ToolButtonPrivate, action, toolbar, parent)
{}

ToolButton::ToolButton(ToolButtonPrivate& d, QWidget* parent) : QToolButton(parent), d_ptr(&d)
{
    Initialize(nullptr, nullptr);
}

ToolButton::ToolButton(ToolButtonPrivate& d, QAction* action, ToolBar* toolbar, QWidget* parent)
    : QToolButton(parent), d_ptr(&d)
{
    Initialize(action, toolbar);
}

ToolButton::~ToolButton()
{
    delete d_ptr;
}

QIcon ToolButton::CreateToolButtonIcon(const QString& normalPath, const QString& activePath)
{
    QIcon icon;
    if (!normalPath.isEmpty())
        addPixmapFromFile(icon, normalPath, QIcon::Normal);
    const QString active = activePath.isEmpty() ? normalPath : activePath;
    if (!active.isEmpty())
        addPixmapFromFile(icon, active, QIcon::Active);
    return icon;
}

QAction* ToolButton::CreateToolButtonAction(QWidget* parent, const QString& text, const QIcon& icon,
                                            const QString& tooltip, QObject* receiver, const char* member)
{
    auto* action = new QAction(icon, text, parent);
    if (!tooltip.isEmpty())
        action->setToolTip(tooltip);
    if (receiver && member) {
        connect(action, SIGNAL(triggered()), receiver, member);
    } else {
        action->setCheckable(false);
        action->setChecked(false);
    }
    return action;
}

QAction* ToolButton::CreateToolButtonAction(QWidget* parent, const QString& text, const QString& normalIconPath,
                                            const QString& activeIconPath, const QString& tooltip, QObject* receiver,
                                            const char* member)
{
    return CreateToolButtonAction(parent, text, CreateToolButtonIcon(normalIconPath, activeIconPath), tooltip, receiver,
                                  member);
}

void ToolButton::Initialize(QAction* action, ToolBar* toolbar)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setMenu(nullptr);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    setCheckable(false);
    setChecked(false);
    setStyleSheet(Resource::Styles::Instance().ToolButtonOnToolPalette());
    connect(this, &QToolButton::clicked, this, &ToolButton::OnClicked);
    connect(this, &QToolButton::toggled, this, &ToolButton::OnToggled);
    if (!action || !toolbar)
        return;
    d_ptr->action = action;
    d_ptr->toolbar = toolbar;
    addAction(action);
    setDefaultAction(action);
    NameAfterAction(this, action);
    d_ptr->tooltipText = action->toolTip();
    InitializeTooltipObject();
}

QAction* ToolButton::Action() const
{
    return d_ptr->action;
}

ToolBar* ToolButton::GetToolBar() const
{
    return d_ptr->toolbar;
}

TooltipObject* ToolButton::GetTooltipObject() const
{
    return d_ptr->tooltipObject;
}

void ToolButton::SetTooltipParameters(const ArrowedWindow::SArrowParam& arrow, EDirection direction, int baseOffset,
                                      EWidgetsAlign alignment, const QPoint& additionalOffset)
{
    TooltipObject* tooltip = d_ptr->tooltipObject;
    if (!tooltip)
        return;
    if (ArrowedWindow* window = tooltip->GetArrowedWindow())
        window->SetArrow(arrow);
    SetPosParameters(tooltip->GetPosCalculator(), direction, baseOffset, alignment, additionalOffset);
}

void ToolButton::RefreshTooltip()
{
    TooltipObject* tooltip = d_ptr->tooltipObject;
    if (!tooltip || !tooltip->TooltipControl() || !d_ptr->action)
        return;
    if (auto* label = tooltip->TooltipControl()->findChild<QLabel*>())
        label->setText(d_ptr->action->toolTip());
}

void ToolButton::SetLocked(bool locked)
{
    d_ptr->locked = locked;
    if (d_ptr->tooltipObject)
        d_ptr->tooltipObject->SetEnableTooltip(!locked);
    // Menu buttons draw their corner arrow only while unlocked.
    update();
}

bool ToolButton::IsLocked() const
{
    return d_ptr->locked;
}

void ToolButton::SetHideMenuWhenUnchecked(bool hide)
{
    d_ptr->hideMenuWhenUnchecked = hide;
}

bool ToolButton::HideMenuWhenUnchecked() const
{
    return d_ptr->hideMenuWhenUnchecked;
}

void ToolButton::SuppressClickedHandler(bool suppress)
{
    d_ptr->suppressClickedHandler = suppress;
}

bool ToolButton::IsClickedHandlerSuppressed() const
{
    return d_ptr->suppressClickedHandler;
}

bool ToolButton::ClickedHandlerRequested() const
{
    return d_ptr->clickedHandlerRequested;
}

bool ToolButton::IsIconOverridden() const
{
    return d_ptr->iconOverridden;
}

void ToolButton::SetExtendMode(bool /*enable*/) {}

void ToolButton::EnableActions()
{
    QAction* action = d_ptr->action;
    const auto found = d_ptr->callbackHandlers.constFind(action);
    if (!action || found == d_ptr->callbackHandlers.constEnd())
        return;
    bool enabled = true;
    for (IToolButtonCallbackHandler* handler : found.value()) {
        enabled = handler->IsActionEnabled(action);
        if (!enabled)
            break;
    }
    action->setEnabled(enabled);
    setEnabled(enabled);
}

bool ToolButton::IsActionAssociated(QAction* action)
{
    return action && action == d_ptr->action;
}

void ToolButton::SetCallbackHandler(QAction* action, IToolButtonCallbackHandler* handler)
{
    if (!action || !handler)
        return;
    d_ptr->callbackHandlers[action].append(handler);
}

void ToolButton::OnClicked(bool /*checked*/)
{
    if (d_ptr->locked)
        return;
    emit ToolButtonClicked();
    d_ptr->clickedHandlerRequested = false;
    if (d_ptr->suppressClickedHandler) {
        d_ptr->suppressClickedHandler = false;
        return;
    }
    ClickedHandler();
}

void ToolButton::OnToggled(bool checked)
{
    if (qobject_cast<ToolButtonWithMenu*>(this) && isCheckable() && d_ptr->hideMenuWhenUnchecked && d_ptr->toolbar) {
        d_ptr->toolbar->HideAllButtonMenusExcept(true, this);
    }
    if (!checked)
        IconState(Hovered());
}

void ToolButton::ClickedHandler() {}

bool ToolButton::IconCachesStale() const
{
    const QIcon current = icon();
    if (current.isNull())
        return false;
    const QSharedPointer<QIcon>& hover = d_ptr->hoverIcon;
    const QSharedPointer<QIcon>& normal = d_ptr->normalIcon;
    if (!hover && !normal)
        return true;
    const QSize cached = hover ? hover->actualSize(kIconProbeSize, QIcon::Active, QIcon::On)
                               : normal->actualSize(kIconProbeSize, QIcon::Normal, QIcon::On);
    if (cached.width() >= 1 && cached.height() >= 1 && cached != iconSize())
        return true;
    // A new picture of the same size must not keep showing the old pixmaps.
    const qint64 key = current.cacheKey();
    return key != d_ptr->iconSourceKey && !(hover && key == hover->cacheKey())
           && !(normal && key == normal->cacheKey());
}

void ToolButton::RebuildIconCaches()
{
    const QIcon current = icon();
    const qint64 key = current.cacheKey();
    const bool showsCache = (d_ptr->hoverIcon && key == d_ptr->hoverIcon->cacheKey())
                            || (d_ptr->normalIcon && key == d_ptr->normalIcon->cacheKey());
    // When only the size changed while a cached icon is shown, draw from the
    // icon the caches came from, so that both modes keep their own pictures.
    const QIcon source = showsCache && !d_ptr->iconSource.isNull() ? d_ptr->iconSource : current;
    const QSize size = iconSize();
    const QPixmap normalPixmap = source.pixmap(size, QIcon::Normal, QIcon::On);
    QPixmap hoverPixmap = source.pixmap(size, QIcon::Active, QIcon::On);
    if (hoverPixmap.isNull())
        hoverPixmap = normalPixmap;
    d_ptr->hoverIcon = IconWithDisabled(hoverPixmap);
    d_ptr->normalIcon = IconWithDisabled(normalPixmap);
    d_ptr->iconSource = source;
    d_ptr->iconSourceKey = source.cacheKey();
}

void ToolButton::InitIcons()
{
    if (IconCachesStale())
        RebuildIconCaches();
}

void ToolButton::IconState(bool hovered)
{
    InitIcons();
    if (d_ptr->iconOverridden || !d_ptr->hoverIcon || !d_ptr->normalIcon)
        return;
    setIcon(hovered && isEnabled() ? *d_ptr->hoverIcon : *d_ptr->normalIcon);
}

void ToolButton::InitializeTooltipObject()
{
    const QString group = d_ptr->toolbar ? d_ptr->toolbar->GetTooltipGroupName() : QString();
    auto* tooltip = new TooltipObject(group, this);
    if (ArrowedWindow* window = tooltip->GetArrowedWindow()) {
        window->SetBorder(Resource::Styles::Instance().ColorActionPanelBorder(), 1, Qt::SolidLine, Qt::BevelJoin);
    }
    tooltip->AttachTo(this);
    tooltip->setObjectName(d_ptr->tooltipText);
    tooltip->SetTooltipControl(ATooltipObject::CreateTooltipControl(d_ptr->tooltipText), true);
    tooltip->HideTooltip();
    tooltip->SetUseCustomTooltipSettings(true);
    tooltip->SetCustomTooltipShowUpTime(0);
    tooltip->SetCustomTooltipDismissTime(0);
    delete d_ptr->tooltipObject;
    d_ptr->tooltipObject = tooltip;
}

bool ToolButton::Hovered() const
{
    return rect().contains(mapFromGlobal(QCursor::pos()));
}

void ToolButton::RaiseTooltip()
{
    if (!d_ptr->tooltipObject)
        return;
    if (ArrowedWindow* window = d_ptr->tooltipObject->GetArrowedWindow())
        window->raise();
}

void ToolButton::SetPosParameters(WidgetPosCalculator& calculator, EDirection direction, int baseOffset,
                                  EWidgetsAlign alignment, const QPoint& additionalOffset)
{
    calculator.SetDirection(direction);
    calculator.SetBaseOffset(baseOffset);
    calculator.SetAlignment(alignment);
    calculator.SetAdditionalOffset(additionalOffset);
}

void ToolButton::ForwardToToolBar(const QMouseEvent* event)
{
    if (!d_ptr->toolbar)
        return;
    if (QMouseEvent* copy = createMappedMouseEvent(event, d_ptr->toolbar))
        QCoreApplication::postEvent(d_ptr->toolbar, copy);
}

QAction* ToolButton::ActionOf(const QToolButton* button)
{
    if (!button)
        return nullptr;
    if (auto* toolButton = qobject_cast<const ToolButton*>(button)) {
        if (QAction* bound = toolButton->Action())
            return bound;
    }
    return button->defaultAction();
}

ToolButtonPrivate* ToolButton::PrivateOf(ToolButton* button)
{
    return button ? button->d_ptr : nullptr;
}

void ToolButton::mousePressEvent(QMouseEvent* event)
{
    ForwardToToolBar(event);
    if (!d_ptr->locked)
        QToolButton::mousePressEvent(event);
}

void ToolButton::mouseReleaseEvent(QMouseEvent* event)
{
    ForwardToToolBar(event);
    if (d_ptr->locked)
        return;
    d_ptr->clickedHandlerRequested = true;
    QToolButton::mouseReleaseEvent(event);
    // A release that made no click (outside the button) must not leave the
    // flag up for a later start that did not come from this button.
    d_ptr->clickedHandlerRequested = false;
}

void ToolButton::mouseMoveEvent(QMouseEvent* event)
{
    ForwardToToolBar(event);
    IconState(true);
    if (!d_ptr->locked)
        QToolButton::mouseMoveEvent(event);
}

void ToolButton::enterEvent(QEvent* event)
{
    IconState(true);
    QToolButton::enterEvent(event);
}

void ToolButton::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        IconState(Hovered() || isChecked());
}

void ToolButton::leaveEvent(QEvent* event)
{
    IconState(isChecked());
    QToolButton::leaveEvent(event);
}

} // namespace Kvl::UiBase
