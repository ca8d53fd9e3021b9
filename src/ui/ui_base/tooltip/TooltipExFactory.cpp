/*
 * Builds extended tooltips and the pages of their advanced part. Each creation call wraps its
 * text, picture or ready-made widget in a one-page QStackedWidget, then picks the tooltip class by
 * name and hands it the stack through SetParams. AddStaticPage appends further pages to the stack
 * of an existing tooltip. Pages are tagged with type, keyword and size as dynamic properties
 * before they enter a stack. The shared instance is published through an atomic pointer and
 * deleted by an exit handler.
 */
#include <ui_base/tooltip/InfoDialog.h>
#include <ui_base/tooltip/TooltipEx.h>
#include <ui_base/tooltip/TooltipExFactory.h>

#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>
#include <QVariant>

#include <atomic>
#include <cstdlib>

namespace Kvl::UiBase {

// Names are compared exactly, case included, so "infodialog" selects no class and yields null.
const QString TooltipExFactory::TooltipExClass = QStringLiteral("TooltipEx");
const QString TooltipExFactory::InfoDialogClass = QStringLiteral("InfoDialog");

namespace {

std::atomic<TooltipExFactory*> factoryInstance{nullptr};
std::atomic<bool> factoryGone{false};

// The flag is set before the pointer is cleared, so a caller that finds the pointer cleared by
// this handler also sees the flag and registers no second one. Clearing before deleting keeps
// GetInstance from returning a half-destroyed object.
void DeleteFactoryAtExit()
{
    factoryGone.store(true);
    delete factoryInstance.exchange(nullptr);
}

} // namespace

TooltipExFactory& TooltipExFactory::GetInstance()
{
    TooltipExFactory* existing = factoryInstance.load(std::memory_order_acquire);
    if (existing)
        return *existing;
    auto* created = new TooltipExFactory(nullptr);
    // If two threads both found null, one exchange wins. In the other it fails and writes the
    // winner's pointer into existing, so the loser deletes its own object and returns the
    // winner's. Only the thread whose object was published goes on to register the exit handler.
    if (!factoryInstance.compare_exchange_strong(existing, created, std::memory_order_acq_rel)) {
        delete created;
        return *existing;
    }
    if (!factoryGone.load())
        std::atexit(&DeleteFactoryAtExit);
    return *created;
}

TooltipExFactory::TooltipExFactory(QObject* parent) : QObject(parent) {}

TooltipExFactory::~TooltipExFactory() = default;

void TooltipExFactory::SetWidgetProperties(QWidget* page, ATooltipEx::EWidgetType type, const QString& keyword)
{
    page->setProperty(ATooltipEx::WIDGETTYPE_PROP, QVariant::fromValue(type));
    page->setProperty(ATooltipEx::KEYWORD_PROP, keyword);
    // The size is the one the page has at this moment; callers tag a page before adding it to a
    // stack, whose layout may resize it.
    page->setProperty(ATooltipEx::ORIGSIZE_PROP, page->size());
}

QWidget* TooltipExFactory::CreateWidgetFromText(const QString& text)
{
    auto* label = new QLabel;
    label->setFocusPolicy(Qt::NoFocus);
    label->setAlignment(Qt::AlignJustify | Qt::AlignVCenter);
    label->setText(text);
    label->setWordWrap(true);
    // The width follows the label's hint, while the height is left to the layout: the height that
    // wrapped text needs changes with its width.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    return label;
}

QWidget* TooltipExFactory::CreateWidgetFromPicture(const QString& path, const QSize& size)
{
    const QPixmap picture(path);
    if (picture.isNull())
        return nullptr;
    auto* label = new QLabel;
    label->setFocusPolicy(Qt::NoFocus);
    // The picture is fitted into size without distortion: 400x200 into 100x100 becomes 100x50.
    // Smaller pictures are enlarged the same way.
    label->setPixmap(picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

// Needs a non-null page. The stack becomes its parent and deletes it with itself. The page gets
// index 0, so the next one added gets 1.
QStackedWidget* TooltipExFactory::InternalCreateAdvancedWidget(QWidget* page)
{
    auto* stack = new QStackedWidget;
    stack->setFocusPolicy(Qt::NoFocus);
    stack->addWidget(page);
    return stack;
}

QStackedWidget* TooltipExFactory::CreateAdvancedWidget(const QString& text, const QString& keyword)
{
    QWidget* page = CreateWidgetFromText(text);
    SetWidgetProperties(page, ATooltipEx::eWidgetTypeText, keyword);
    return InternalCreateAdvancedWidget(page);
}

QStackedWidget* TooltipExFactory::CreateAdvancedWidget(const QString& path, const QSize& size, const QString& keyword)
{
    QWidget* page = CreateWidgetFromPicture(path, size);
    if (!page)
        return nullptr;
    SetWidgetProperties(page, ATooltipEx::eWidgetTypePicture, keyword);
    return InternalCreateAdvancedWidget(page);
}

QStackedWidget* TooltipExFactory::CreateAdvancedWidget(QWidget* page, const QString& keyword)
{
    if (!page)
        return nullptr;
    SetWidgetProperties(page, ATooltipEx::eWidgetTypeWidget, keyword);
    return InternalCreateAdvancedWidget(page);
}

QWidget* TooltipExFactory::InternalCreateExtendedTooltip(QWidget* parent, const QString& title, const QString& content,
                                                         QStackedWidget* advanced, bool fixedMaxWidth, int maxWidth,
                                                         ATooltipEx::EWidgetExVisibility visibility,
                                                         const QString& className)
{
    ATooltipEx* tooltip = nullptr;
    if (className == TooltipExClass)
        tooltip = new TooltipEx(parent);
    else if (className == InfoDialogClass)
        tooltip = new InfoDialog(parent);
    if (!tooltip) {
        // Nobody else would ever own the pages made for it.
        delete advanced;
        return nullptr;
    }
    tooltip->setFocusPolicy(Qt::NoFocus);
    tooltip->SetParams(title, content, advanced, fixedMaxWidth, maxWidth, visibility);
    return tooltip;
}

// The stack is built before the class name is checked, so for an unknown name the caller's widget
// is deleted along with it and must not be used again. A null widget gives a null stack.
QWidget* TooltipExFactory::CreateExtendedTooltip(QWidget* parent, const QString& title, const QString& content,
                                                 QWidget* advanced, bool fixedMaxWidth, int maxWidth,
                                                 ATooltipEx::EWidgetExVisibility visibility, const QString& className)
{
    return InternalCreateExtendedTooltip(parent, title, content, CreateAdvancedWidget(advanced, QString()),
                                         fixedMaxWidth, maxWidth, visibility, className);
}

QWidget* TooltipExFactory::CreateExtendedTooltip(QWidget* parent, const QString& title, const QString& content,
                                                 const QString& picturePath, const QSize& pictureSize,
                                                 bool fixedMaxWidth, int maxWidth,
                                                 ATooltipEx::EWidgetExVisibility visibility, const QString& className)
{
    // A picture that cannot be loaded makes the stack null; the tooltip is still created and
    // receives that null through SetParams.
    return InternalCreateExtendedTooltip(parent, title, content,
                                         CreateAdvancedWidget(picturePath, pictureSize, QString()), fixedMaxWidth,
                                         maxWidth, visibility, className);
}

QWidget* TooltipExFactory::CreateExtendedTooltip(QWidget* parent, const QString& title, const QString& content,
                                                 const QString& text, bool fixedMaxWidth, int maxWidth,
                                                 ATooltipEx::EWidgetExVisibility visibility, const QString& className)
{
    return InternalCreateExtendedTooltip(parent, title, content, CreateAdvancedWidget(text, QString()), fixedMaxWidth,
                                         maxWidth, visibility, className);
}

// Expects a tooltip with a stack and a non-null page, which the AddStaticPage overloads check
// first. The stack takes ownership of the page, and index receives its position.
bool TooltipExFactory::AddPage(ATooltipEx* tooltip, QWidget* page, ATooltipEx::EWidgetType type, const QString& keyword,
                               int& index)
{
    SetWidgetProperties(page, type, keyword);
    index = tooltip->AdvancedWidgets()->addWidget(page);
    tooltip->SetAdvancedWidgetWidth(page);
    return true;
}

bool TooltipExFactory::AddStaticPage(ATooltipEx* tooltip, const QString& text, const QString& keyword, int& index)
{
    if (!tooltip || !tooltip->AdvancedWidgets())
        return false;
    return AddPage(tooltip, CreateWidgetFromText(text), ATooltipEx::eWidgetTypeText, keyword, index);
}

bool TooltipExFactory::AddStaticPage(ATooltipEx* tooltip, const QString& picturePath, const QSize& size,
                                     const QString& keyword, int& index)
{
    if (!tooltip || !tooltip->AdvancedWidgets())
        return false;
    QWidget* page = CreateWidgetFromPicture(picturePath, size);
    if (!page)
        return false;
    return AddPage(tooltip, page, ATooltipEx::eWidgetTypePicture, keyword, index);
}

// On false the page was not touched and still belongs to the caller; on success the stack owns it.
bool TooltipExFactory::AddStaticPage(ATooltipEx* tooltip, QWidget* page, const QString& keyword, int& index,
                                     ATooltipEx::EWidgetType type)
{
    if (!tooltip || !tooltip->AdvancedWidgets() || !page)
        return false;
    return AddPage(tooltip, page, type, keyword, index);
}

} // namespace Kvl::UiBase
