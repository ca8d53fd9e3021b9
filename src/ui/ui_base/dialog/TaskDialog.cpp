/*
 * Builds and runs a frameless message box with up to four buttons around either a title and
 * message or an embedded widget. The constructors end in one of two initialize() overloads, which
 * set up the form, fill in content, icon and buttons, and then size the window. Each button
 * carries its result code as a dynamic property; a click copies that code into the private record
 * and closes the dialog. The static show functions run the dialog through runAndDelete(), which
 * reads the code before destroying it. Dragging, the window mask and link opening are handled here
 * as well.
 */
#include "ui_base/dialog/TaskDialog.h"

#include "ui_TaskDialogForm.h"
#include "ui_base/dialog/TaskDialogPrivate.h"

#include <common_res/String.h>
#include <ui_base/panel/FloatingWidget.h>
#include <ui_base/tool/CursorImage.h>

#include <QDesktopServices>
#include <QFontMetrics>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QSpacerItem>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace Kvl {
namespace UiBase {

using namespace UiToolkit;
namespace Str = Kvl::Resource::String;

namespace {

// Links applyButtonSet(), which writes the code, to onButtonClicked(), which reads it, so the
// click handler need not know which button set is in use.
const char* const kResultProperty = "dialog_result";
// Room beside the text column: panel margins, icon and spacing.
const int kTextColumnReserve = 105;

QString Image(const char* name)
{
    return QStringLiteral(":/ui_base/dialog/images/") + QString::fromLatin1(name);
}

// The text pointer refers to a shared resource string and owns nothing, so entries can be copied
// freely.
struct SStandardButton {
    const Kvl::Resource::Text* text;
    const char* icon;
    int result;
};

// The buttons of a set, left to right; a null text marks a custom button.
QList<SStandardButton> ButtonsOfSet(EDialogButtons buttons)
{
    // Close and Cancel dismiss: the dialog's own cross; No is the red one.
    const SStandardButton close{&Str::CLOSE_BUTTON_TEXT, "sys_close.png", EDialogResult_Cancel};
    const SStandardButton ok{&Str::OK_BUTTON_TEXT, "sys_message_box_button_yes.png", EDialogResult_Ok};
    const SStandardButton no{&Str::NO_BUTTON_TEXT, "sys_message_box_button_no.png", EDialogResult_No};
    const SStandardButton yes{&Str::YES_BUTTON_TEXT, "sys_message_box_button_yes.png", EDialogResult_Yes};
    const SStandardButton cancel{&Str::CANCEL_BUTTON_TEXT, "sys_close.png", EDialogResult_Cancel};
    QList<SStandardButton> custom;
    // Counts through the enumerators, so Custom1 to Custom4 must stay consecutive. A three-button
    // set then takes Custom1, Custom2 and Custom3 from left to right.
    for (int result = EDialogResult_Custom1; result <= EDialogResult_Custom4; ++result)
        custom.append(SStandardButton{nullptr, nullptr, result});

    switch (buttons) {
    case EDialogButtons_Close: return {close};
    case EDialogButtons_Ok: return {ok};
    case EDialogButtons_NoYes: return {no, yes};
    case EDialogButtons_CancelNoYes: return {cancel, no, yes};
    case EDialogButtons_CancelOk: return {cancel, ok};
    case EDialogButtons_OneCustom: return custom.mid(0, 1);
    case EDialogButtons_TwoCustom: return custom.mid(0, 2);
    case EDialogButtons_ThreeCustom: return custom.mid(0, 3);
    case EDialogButtons_FourCustom: return custom;
    }
    return {};
}

// A range test, so it relies on Close being the lowest and FourCustom the highest value; a new set
// has to be numbered between them and also get a case in ButtonsOfSet().
bool IsKnownButtonSet(EDialogButtons buttons)
{
    return buttons >= EDialogButtons_Close && buttons <= EDialogButtons_FourCustom;
}

struct STextMeasure {
    int width = 0;
    bool multiLine = true;
};

// Widest line plus a small reserve; any count of lines but one is multi-line.
STextMeasure MeasureText(const QString& text, const QFont& font)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Blank lines are dropped before counting: "Saved\n" is one line, "Saved\nClosed" is two, and
    // an empty text has none, so it measures 10 pixels wide and counts as multi-line.
    const QStringList parts = lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& part : parts)
        widest = std::max(widest, metrics.boundingRect(part).width());
    return STextMeasure{widest + 10, parts.size() != 1};
}

// What the user reads of a label's text, markup removed for rich text.
QString VisibleText(const QString& text, ETextFormat format)
{
    // Without this, tags would be measured as if they were visible and would appear in the window
    // title; "<b>Hi</b>" has to count as "Hi".
    if (format == ETextFormat_Rich)
        return QTextDocumentFragment::fromHtml(text).toPlainText();
    return text;
}

bool OpenInDesktopBrowser(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

// The function-local static is one opener shared by all dialogs in the process. It is returned by
// reference so that setLinkOpener() can assign to it.
TaskDialog::LinkOpener& CurrentLinkOpener()
{
    static TaskDialog::LinkOpener opener = OpenInDesktopBrowser;
    return opener;
}

// Each widget needs its own effect object, since the widget takes ownership and installing an
// effect elsewhere would remove it from the first widget. The zero offset spreads the shadow
// evenly on all sides.
void AddShadow(QWidget* widget)
{
    auto* shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setEnabled(true);
    shadow->setBlurRadius(15);
    shadow->setOffset(0, 0);
    QColor color = shadow->color();
    color.setAlphaF(0.65);
    shadow->setColor(color);
    widget->setGraphicsEffect(shadow);
}

QFont arialFont(int pixelSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

// Only the form object is created here; its widget pointers are not usable until buildForm() has
// called setupUi().
TaskDialogPrivate::TaskDialogPrivate() : ui(std::make_unique<Ui::TaskDialogForm>()) {}

TaskDialogPrivate::~TaskDialogPrivate() = default;

TaskDialog::TaskDialog(QWidget* parent, const QString& text, EDialogButtons buttons, EDialogIcon icon,
                       const QList<SIconButton>& customButtons, int maxWidth, int minWidth, ETextFormat textFormat)
    : TaskDialog(*new TaskDialogPrivate, parent, text, buttons, icon, customButtons, maxWidth, minWidth, textFormat)
{}

TaskDialog::TaskDialog(QWidget* parent, const QString& title, const QString& message, EDialogButtons buttons,
                       EDialogIcon icon, const QList<SIconButton>& customButtons, int maxWidth, int minWidth,
                       ETextFormat textFormat)
    : TaskDialog(*new TaskDialogPrivate, parent, title, message, buttons, icon, customButtons, maxWidth, minWidth,
                 textFormat)
{}

TaskDialog::TaskDialog(QWidget* parent, QWidget* widget, bool noMargins, EDialogButtons buttons, EDialogIcon icon,
                       const QList<SIconButton>& customButtons)
    : TaskDialog(*new TaskDialogPrivate, parent, widget, noMargins, buttons, icon, customButtons)
{}

// Taking the record by reference lets a derived dialog pass in an extended one. The constructors
// above pass a plain record from the heap.
TaskDialog::TaskDialog(TaskDialogPrivate& dd, QWidget* parent, const QString& text, EDialogButtons buttons,
                       EDialogIcon icon, const QList<SIconButton>& customButtons, int maxWidth, int minWidth,
                       ETextFormat textFormat)
    : QDialog(parent, Qt::FramelessWindowHint), d(&dd)
{
    // The single text goes in as the title; the empty message makes initialize() hide the message
    // label.
    initialize(text, QString(), buttons, icon, customButtons, maxWidth, minWidth, textFormat);
}

TaskDialog::TaskDialog(TaskDialogPrivate& dd, QWidget* parent, const QString& title, const QString& message,
                       EDialogButtons buttons, EDialogIcon icon, const QList<SIconButton>& customButtons, int maxWidth,
                       int minWidth, ETextFormat textFormat)
    : QDialog(parent, Qt::FramelessWindowHint), d(&dd)
{
    initialize(title, message, buttons, icon, customButtons, maxWidth, minWidth, textFormat);
}

TaskDialog::TaskDialog(TaskDialogPrivate& dd, QWidget* parent, QWidget* widget, bool noMargins, EDialogButtons buttons,
                       EDialogIcon icon, const QList<SIconButton>& customButtons)
    : QDialog(parent, Qt::FramelessWindowHint), d(&dd)
{
    initialize(widget, noMargins, buttons, icon, customButtons);
}

TaskDialog::~TaskDialog() = default;

// Finer than QDialog::result(): No, Cancel and the custom buttons all end in reject(), and only
// this value tells them apart.
int TaskDialog::dialogResult() const
{
    return d->dialogResult;
}

// Index 0 is button1 and index 3 is button4; any other index is ignored because buttonAt() returns
// null for it.
void TaskDialog::enableButton(int index, bool enabled)
{
    if (QPushButton* button = buttonAt(index))
        button->setEnabled(enabled);
}

// Works only on dialogs built around a widget, even if they started with a null one. A null widget
// or the current one changes nothing. The previous widget is deleted at once, so callers must not
// keep pointers to it.
void TaskDialog::setWidget(QWidget* widget)
{
    if (!d->hasWidget || !widget || widget == d->widget)
        return;
    if (d->widget) {
        d->ui->widget_layout->removeWidget(d->widget);
        delete d->widget;
    }
    d->widget = widget;
    widget->setParent(this);
    d->ui->widget_layout->addWidget(widget);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    widget->show();
    adjustSize();
}

// Has to run first in both initialize() overloads, because it creates the widgets they use. It
// also makes the labels transparent to the mouse, which applyTextFormat() then reverses for rich
// text; in the opposite order links could not be clicked.
void TaskDialog::buildForm()
{
    Ui::TaskDialogForm& ui = *d->ui;
    ui.setupUi(this);
    // Designer fonts are in points; the dialog's texts are sized in pixels.
    ui.title_label->setFont(arialFont(16));
    ui.msg_label->setFont(arialFont(14));
    // Translucent corners around the shadowed panel. Painting straight onto
    // the screen is left out: the platform would then skip our painting.
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    // Without tracking, move events arrive only while a button is held, and the open hand over the
    // drag area would not appear on hover.
    setMouseTracking(true);
    // Presses on the panel's labels must reach the drag handling. Only the
    // labels: the attribute hides a widget's children from the mouse too, so
    // on the panel or the content's frame it left a dialog's own widget (the
    // shortcut list's scroll bar and wheel) dead. The frames pass the presses
    // they get on to the dialog by themselves.
    for (QWidget* widget : {static_cast<QWidget*>(ui.icon_label), static_cast<QWidget*>(ui.title_label),
                            static_cast<QWidget*>(ui.msg_label)})
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget* widget :
         {static_cast<QWidget*>(ui.frame), static_cast<QWidget*>(ui.button1), static_cast<QWidget*>(ui.button2),
          static_cast<QWidget*>(ui.button3), static_cast<QWidget*>(ui.button4)})
        AddShadow(widget);
    // The mask depends on where these parts are and whether they are visible, so eventFilter()
    // watches them for changes.
    for (QWidget* part : shownParts())
        part->installEventFilter(this);
    // Outside text never opens a browser by itself; see onLinkActivated.
    ui.title_label->setOpenExternalLinks(false);
    // With external links enabled, QLabel would open the link itself instead of emitting
    // linkActivated, bypassing the checks in openLink().
    ui.msg_label->setOpenExternalLinks(false);
    connectSignalSlots();
}

// The handler names differ from the object names, on_button_1_clicked against button1, so Qt's
// connection by name does not match them and these explicit connections are required. Renaming a
// slot to fit the object could make it run twice per click.
void TaskDialog::connectSignalSlots()
{
    Ui::TaskDialogForm& ui = *d->ui;
    connect(ui.close_button, &QToolButton::clicked, this, &TaskDialog::on_closebutton_clicked);
    connect(ui.button1, &QPushButton::clicked, this, &TaskDialog::on_button_1_clicked);
    connect(ui.button2, &QPushButton::clicked, this, &TaskDialog::on_button_2_clicked);
    connect(ui.button3, &QPushButton::clicked, this, &TaskDialog::on_button_3_clicked);
    connect(ui.button4, &QPushButton::clicked, this, &TaskDialog::on_button_4_clicked);
    connect(ui.title_label, &QLabel::linkActivated, this, &TaskDialog::onLinkActivated);
    connect(ui.msg_label, &QLabel::linkActivated, this, &TaskDialog::onLinkActivated);
}

void TaskDialog::initialize(const QString& title, const QString& message, EDialogButtons buttons, EDialogIcon icon,
                            const QList<SIconButton>& customButtons, int maxWidth, int minWidth, ETextFormat textFormat)
{
    buildForm();
    Ui::TaskDialogForm& ui = *d->ui;
    d->textFormat = textFormat;
    // The format is set before the text so that plain text containing tags is never interpreted by
    // the label's automatic detection.
    applyTextFormat(ui.title_label, textFormat);
    applyTextFormat(ui.msg_label, textFormat);
    ui.title_label->setText(title);
    setWindowTitle(VisibleText(title, textFormat));

    d->hasMessage = !message.isEmpty();
    if (d->hasMessage) {
        ui.msg_label->setText(message);
        // This label takes part in the layout only when there is no message.
        ui.height_adjust_label->hide();
    } else {
        ui.msg_label->hide();
    }
    ui.widget_frame->hide();

    applyIcon(icon);
    applyCustomButtons(applyButtonSet(buttons), customButtons);
    // Needs the final texts, fonts and hasMessage. It fixes the width, so the adjustSize() that
    // follows can settle only the height.
    fitWidth(maxWidth, minWidth);
    adjustSize();
    update();
}

// The variant for an embedded widget. Both labels are hidden and fitWidth() is not called, so the
// size follows the widget and the buttons.
void TaskDialog::initialize(QWidget* widget, bool noMargins, EDialogButtons buttons, EDialogIcon icon,
                            const QList<SIconButton>& customButtons)
{
    buildForm();
    Ui::TaskDialogForm& ui = *d->ui;
    ui.title_label->hide();
    ui.msg_label->hide();
    d->hasMessage = false;
    ui.titleMessageSpacer->changeSize(0, 0);
    // Removes the layout margins and the gap beside the icon, so the widget can reach the panel's
    // edges.
    if (noMargins) {
        ui.height_adjust_label->hide();
        ui.gridLayout_3->setContentsMargins(0, 0, 0, 0);
        ui.verticalLayout_5->setContentsMargins(0, 0, 0, 0);
        ui.iconTextSpacer->changeSize(0, 0);
    }
    if (widget) {
        d->widget = widget;
        widget->setParent(this);
        ui.widget_layout->addWidget(widget);
        widget->show();
    }
    // Set even when the widget is null, so that setWidget() can supply one later.
    d->hasWidget = true;
    applyIcon(icon);
    applyCustomButtons(applyButtonSet(buttons), customButtons);
    adjustSize();
    update();
}

void TaskDialog::applyTextFormat(QLabel* label, ETextFormat format)
{
    if (format == ETextFormat_Rich) {
        label->setTextFormat(Qt::RichText);
        // Grants link clicks only; the text cannot be selected.
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        // Links must be clickable, so rich labels take the mouse.
        label->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    } else {
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
    }
}

void TaskDialog::applyIcon(EDialogIcon icon)
{
    QLabel* label = d->ui->icon_label;
    switch (icon) {
    case EDialogIcon_Error:
    case EDialogIcon_Critical: label->setPixmap(CursorImage::pixmap(Image("sys_message_box_error.png"))); break;
    case EDialogIcon_Exclamation:
    case EDialogIcon_Warning: label->setPixmap(CursorImage::pixmap(Image("sys_message_box_exclamation.png"))); break;
    case EDialogIcon_Information: label->setPixmap(CursorImage::pixmap(Image("sys_message_box_info.png"))); break;
    case EDialogIcon_Question: label->setPixmap(CursorImage::pixmap(Image("sys_message_box_question.png"))); break;
    // Hiding gives the icon's space back to the layout, whereas the default case only clears the
    // picture and leaves the label in place.
    case EDialogIcon_NoIcon: label->hide(); break;
    default: label->clear(); break;
    }
}

// Returns the visible buttons from left to right for applyCustomButtons(). For CancelNoYes,
// button1 becomes Cancel, button2 No and button3 Yes, while button4 is hidden. An unknown set
// leaves the form's buttons untouched and returns an empty list.
QList<QPushButton*> TaskDialog::applyButtonSet(EDialogButtons buttons)
{
    QList<QPushButton*> shown;
    if (!IsKnownButtonSet(buttons))
        return shown;
    const QList<SStandardButton> standard = ButtonsOfSet(buttons);
    for (int index = 0; index < 4; ++index) {
        QPushButton* button = buttonAt(index);
        if (index >= standard.size()) {
            button->hide();
            continue;
        }
        const SStandardButton& entry = standard.at(index);
        // Custom entries have neither text nor icon; the button keeps what the form gave it until
        // applyCustomButtons() fills it in.
        if (entry.text) {
            button->setText(*entry.text);
            button->setIcon(QIcon(Image(entry.icon)));
        }
        button->setProperty(kResultProperty, entry.result);
        shown.append(button);
    }
    return shown;
}

// Overlays captions and icons by position and leaves the result codes alone, so a relabelled Yes
// button still yields EDialogResult_Yes. An empty text or path keeps the present one, and surplus
// entries are ignored: three entries for two buttons use the first two.
void TaskDialog::applyCustomButtons(const QList<QPushButton*>& shown, const QList<SIconButton>& customButtons)
{
    const int count = std::min(shown.size(), customButtons.size());
    for (int i = 0; i < count; ++i) {
        const SIconButton& entry = customButtons.at(i);
        if (!entry.text.isEmpty())
            shown.at(i)->setText(entry.text);
        if (!entry.iconPath.isEmpty())
            shown.at(i)->setIcon(QIcon(entry.iconPath));
    }
}

// Both limits refer to the whole dialog, so the reserve of 105 is taken off first. With minWidth
// 300, maxWidth 500 and content 450 wide, the lower bound is 195, the cap is 395, and the dialog
// becomes 395 + 105 = 500 wide.
void TaskDialog::fitWidth(int maxWidth, int minWidth)
{
    Ui::TaskDialogForm& ui = *d->ui;
    const Qt::Alignment multiLineAlignment = Qt::AlignLeft | Qt::AlignVCenter;

    const STextMeasure title = MeasureText(VisibleText(ui.title_label->text(), d->textFormat), ui.title_label->font());
    if (title.multiLine)
        ui.title_label->setAlignment(multiLineAlignment);
    int contentWidth = title.width;
    bool multiLine = title.multiLine;
    if (d->hasMessage) {
        const STextMeasure message =
            MeasureText(VisibleText(ui.msg_label->text(), d->textFormat), ui.msg_label->font());
        if (message.multiLine)
            ui.msg_label->setAlignment(multiLineAlignment);
        contentWidth = std::max(contentWidth, message.width);
        multiLine = message.multiLine;
    }

    const int lowerBound = std::max(0, minWidth - kTextColumnReserve);
    int textWidth = std::max(contentWidth, lowerBound);
    // A maxWidth of 0 means no cap. If the limits conflict, the minimum wins: minWidth 400 with
    // maxWidth 300 gives a text width of 295 and a dialog of 400.
    if (maxWidth != 0)
        textWidth = std::min(textWidth, std::max(lowerBound, maxWidth - kTextColumnReserve));

    // Also true when the cap made the column narrower than the widest line, as with 395 against
    // 450 in the example above.
    if (multiLine || textWidth < contentWidth) {
        QMargins margins = ui.verticalLayout_5->contentsMargins();
        margins.setTop(3);
        ui.verticalLayout_5->setContentsMargins(margins);
    }
    // A one-line title on its own has nothing below it to be separated from.
    if (!multiLine && !d->hasMessage)
        ui.titleMessageSpacer->changeSize(0, 0);

    ui.title_label->setFixedWidth(textWidth);
    // Fixes both minimum and maximum width, so later adjustSize() calls cannot change it.
    setFixedWidth(textWidth + kTextColumnReserve);
}

// The one mapping from index to button. The null result is what enableButton() tests for;
// applyButtonSet() stays within 0 to 3 and uses the pointer directly.
QPushButton* TaskDialog::buttonAt(int index) const
{
    switch (index) {
    case 0: return d->ui->button1;
    case 1: return d->ui->button2;
    case 2: return d->ui->button3;
    case 3: return d->ui->button4;
    default: return nullptr;
    }
}

// This slot and its three siblings let a signal carrying a bool drive one button directly. Their
// names count from 1, the index from 0.
void TaskDialog::onButton1Enabled(bool enabled)
{
    enableButton(0, enabled);
}
void TaskDialog::onButton2Enabled(bool enabled)
{
    enableButton(1, enabled);
}
void TaskDialog::onButton3Enabled(bool enabled)
{
    enableButton(2, enabled);
}
void TaskDialog::onButton4Enabled(bool enabled)
{
    enableButton(3, enabled);
}

void TaskDialog::on_closebutton_clicked()
{
    // Stored before reject(), which ends exec() and lets runAndDelete() read the value.
    d->dialogResult = EDialogResult_Cancel;
    reject();
}

void TaskDialog::on_button_1_clicked()
{
    onButtonClicked(d->ui->button1);
}
void TaskDialog::on_button_2_clicked()
{
    onButtonClicked(d->ui->button2);
}
void TaskDialog::on_button_3_clicked()
{
    onButtonClicked(d->ui->button3);
}
void TaskDialog::on_button_4_clicked()
{
    onButtonClicked(d->ui->button4);
}

// Only Ok and Yes count as accepted. A click on a Custom2 button stores EDialogResult_Custom2 but
// still rejects, so callers have to look at dialogResult() and not at the return value of exec().
void TaskDialog::onButtonClicked(QPushButton* button)
{
    const QVariant result = button->property(kResultProperty);
    // A button that was never given a code reports None.
    d->dialogResult = result.isValid() ? result.toInt() : EDialogResult_None;
    if (d->dialogResult == EDialogResult_Ok || d->dialogResult == EDialogResult_Yes)
        accept();
    else
        reject();
}

void TaskDialog::onLinkActivated(const QString& link)
{
    if (d->textFormat == ETextFormat_Rich)
        openLink(QUrl(link));
}

// Opens only https addresses that name a host; plain http, file and relative links return false
// without reaching the opener. Otherwise the result is whatever the opener reports.
bool TaskDialog::openLink(const QUrl& url)
{
    // QUrl keeps schemes in lower case, so "HTTPS:" passes as well.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return false;
    const LinkOpener& opener = CurrentLinkOpener();
    return opener(url);
}

// An empty function restores the desktop browser. The former opener is returned so that a caller
// can put it back afterwards.
TaskDialog::LinkOpener TaskDialog::setLinkOpener(LinkOpener opener)
{
    // Has to be a copy: CurrentLinkOpener() returns the storage that the next line overwrites.
    LinkOpener previous = CurrentLinkOpener();
    CurrentLinkOpener() = opener ? std::move(opener) : LinkOpener(OpenInDesktopBrowser);
    return previous;
}

// The drag area is the strip from the left edge up to the close button, titleBarHeight pixels
// tall. With the button at x = 460 it is 460 wide, so the cross itself never starts a drag.
void TaskDialog::updateMoveArea()
{
    const QToolButton* close = d->ui->close_button;
    const int right = close->mapTo(this, QPoint(0, 0)).x();
    d->moveArea = QRect(0, 0, std::max(0, right), d->titleBarHeight);
}

void TaskDialog::mousePressEvent(QMouseEvent* event)
{
    if (d->moveArea.contains(event->pos())) {
        d->dragging = true;
        // Kept in screen coordinates, because positions relative to the window shift as the window
        // moves.
        d->lastDragPos = event->globalPos();
    }
    QWidget::mousePressEvent(event);
}

void TaskDialog::mouseReleaseEvent(QMouseEvent* event)
{
    d->dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void TaskDialog::mouseMoveEvent(QMouseEvent* event)
{
    // Not dragging: only the cursor shape is updated, to show where the dialog can be grabbed.
    if (!d->dragging) {
        setCursor(d->moveArea.contains(event->pos()) ? Qt::OpenHandCursor : Qt::ArrowCursor);
        QWidget::mouseMoveEvent(event);
        return;
    }
    if (event->buttons() & Qt::LeftButton) {
        setCursor(Qt::OpenHandCursor);
        // Moves by the distance since the last event: from (100, 100) to (110, 105) shifts the
        // window by 10 and 5. The position is then stored again, so that distance is not applied
        // twice.
        move(pos() + event->globalPos() - d->lastDragPos);
        d->lastDragPos = event->globalPos();
        return;
    }
    // The left button is no longer down although no release was seen here, so the drag ends
    // instead of sticking to the cursor.
    d->dragging = false;
    setCursor(Qt::ArrowCursor);
}

void TaskDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    updateMoveArea();
    updateShape();
}

// Repeats the work of resizeEvent(), so a change of compositing while the dialog was hidden is
// picked up when it appears.
void TaskDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    updateMoveArea();
    updateShape();
}

bool TaskDialog::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    // Hiding a button, for example, must also take its rectangle out of the mask. The event is
    // only observed and still goes on to the base class.
    case QEvent::Hide: updateShape(); break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

// The panel and the buttons, the parts of the dialog that paint themselves.
QList<QWidget*> TaskDialog::shownParts() const
{
    const Ui::TaskDialogForm& ui = *d->ui;
    // Feeds both the event filter and the mask, so a part added here is covered by both; the
    // shadows have their own list in buildForm().
    return {ui.frame, ui.button1, ui.button2, ui.button3, ui.button4};
}

// Without a compositing manager the translucent margins, and the gaps
// between the buttons, would show black: the window is then cut to the
// panel and its buttons, their shadows left out.
void TaskDialog::updateShape()
{
    if (FloatingWidget::WindowsAreComposited()) {
        // Drops a mask that may remain from a time without compositing.
        clearMask();
        return;
    }
    // Collected in dialog coordinates. isVisibleTo() is used because it also holds for parts of a
    // dialog not yet on screen, where isVisible() would be false.
    QRegion shape;
    for (const QWidget* part : shownParts())
        if (part->isVisibleTo(this))
            shape += QRect(part->mapTo(this, QPoint(0, 0)), part->size());
    setMask(shape);
}

// Spelled out with the resource prefix, since applyCustomButtons() passes icon paths to QIcon
// without going through Image().
const char* const TaskDialog::SKIP_ICON = ":/ui_base/dialog/images/sys_message_box_button_skip.svg";

// Takes ownership of a dialog created with new. exec() blocks until the dialog closes; the result
// must be read before the delete, and the pointer is dead afterwards.
int TaskDialog::runAndDelete(TaskDialog* dialog)
{
    dialog->exec();
    const int result = dialog->dialogResult();
    delete dialog;
    return result;
}

// Blocks until the user answers and returns the EDialogResult code of the button, not QDialog's
// accepted or rejected.
int TaskDialog::showMessage(QWidget* parent, const QString& text, EDialogButtons buttons, EDialogIcon icon,
                            const QList<SIconButton>& customButtons, int maxWidth, int minWidth, ETextFormat textFormat)
{
    return runAndDelete(new TaskDialog(parent, text, buttons, icon, customButtons, maxWidth, minWidth, textFormat));
}

int TaskDialog::showMessage(QWidget* parent, const QString& title, const QString& message, EDialogButtons buttons,
                            EDialogIcon icon, const QList<SIconButton>& customButtons, int maxWidth, int minWidth,
                            ETextFormat textFormat)
{
    return runAndDelete(
        new TaskDialog(parent, title, message, buttons, icon, customButtons, maxWidth, minWidth, textFormat));
}

// The error, warning and question variants differ from showMessage() only in the icon they fix;
// the caller still chooses the buttons.
int TaskDialog::showErrorMessage(QWidget* parent, const QString& text, EDialogButtons buttons,
                                 const QList<SIconButton>& customButtons, int maxWidth, int minWidth,
                                 ETextFormat textFormat)
{
    return showMessage(parent, text, buttons, EDialogIcon_Error, customButtons, maxWidth, minWidth, textFormat);
}

int TaskDialog::showErrorMessage(QWidget* parent, const QString& title, const QString& message, EDialogButtons buttons,
                                 const QList<SIconButton>& customButtons, int maxWidth, int minWidth,
                                 ETextFormat textFormat)
{
    return showMessage(parent, title, message, buttons, EDialogIcon_Error, customButtons, maxWidth, minWidth,
                       textFormat);
}

int TaskDialog::showWarningMessage(QWidget* parent, const QString& text, EDialogButtons buttons,
                                   const QList<SIconButton>& customButtons, int maxWidth, int minWidth,
                                   ETextFormat textFormat)
{
    return showMessage(parent, text, buttons, EDialogIcon_Warning, customButtons, maxWidth, minWidth, textFormat);
}

int TaskDialog::showWarningMessage(QWidget* parent, const QString& title, const QString& message,
                                   EDialogButtons buttons, const QList<SIconButton>& customButtons, int maxWidth,
                                   int minWidth, ETextFormat textFormat)
{
    return showMessage(parent, title, message, buttons, EDialogIcon_Warning, customButtons, maxWidth, minWidth,
                       textFormat);
}

int TaskDialog::showQuestionMessage(QWidget* parent, const QString& text, EDialogButtons buttons,
                                    const QList<SIconButton>& customButtons, int maxWidth, int minWidth,
                                    ETextFormat textFormat)
{
    return showMessage(parent, text, buttons, EDialogIcon_Question, customButtons, maxWidth, minWidth, textFormat);
}

int TaskDialog::showQuestionMessage(QWidget* parent, const QString& title, const QString& message,
                                    EDialogButtons buttons, const QList<SIconButton>& customButtons, int maxWidth,
                                    int minWidth, ETextFormat textFormat)
{
    return showMessage(parent, title, message, buttons, EDialogIcon_Question, customButtons, maxWidth, minWidth,
                       textFormat);
}

// The widget becomes a child of the dialog and is destroyed with it before this returns. It must
// therefore come from the heap, and anything the caller needs from it has to be collected while
// the dialog is still open.
int TaskDialog::showWidget(QWidget* parent, QWidget* widget, bool noMargins, EDialogButtons buttons, EDialogIcon icon,
                           const QList<SIconButton>& customButtons)
{
    return runAndDelete(new TaskDialog(parent, widget, noMargins, buttons, icon, customButtons));
}

} // namespace UiBase
} // namespace Kvl
