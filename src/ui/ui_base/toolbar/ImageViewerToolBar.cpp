/*
 * Builds a row of six tool buttons from a table and turns their clicks, and key releases that
 * reach the bar, into signals. The constructor has the form create the buttons, store their
 * pointers and connect them by object name to the on_..._clicked slots, each of which emits one
 * signal. The enable and query methods work on those stored pointers, so they depend on Build
 * having run. Object names, slot names, table order and the style sheet's selector have to be kept
 * in step.
 */
#include <ui_base/button/AccessibleName.h>
#include <ui_base/toolbar/ImageViewerToolBar.h>

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMetaObject>
#include <QToolButton>
#include <QVariant>

namespace Kvl::UiToolkit {

namespace {

// Serves as both object name and translation context. It must equal the context literal in the
// QT_TRANSLATE_NOOP entries and the #ImageViewerToolBar selector in the style sheet, or texts stay
// untranslated and the bar loses its background and border.
const char* const kFormName = "ImageViewerToolBar";

// The lookup happens while the bar is being built, so a translator has to be installed before
// that. Without a matching entry Qt returns the source text itself.
QString Translate(const char* sourceText)
{
    return QCoreApplication::translate(kFormName, sourceText);
}

// Among rules of equal weight the later one wins, so the order matters: the :disabled background
// beats the :hover one. The rule with both :focus and :pressed outweighs those with a single
// state.
const char* const kStyleSheet = "QFrame {\n"
                                "  font-family: 'Arial';\n"
                                "  font-size: 12px;\n"
                                "}\n"
                                "QWidget#ImageViewerToolBar {\n"
                                "  background-color: white;\n"
                                "  border: 1px solid rgb(128, 128, 128);\n"
                                "}\n"
                                "QToolButton {\n"
                                "  border: 0px solid rgb(160, 160, 160);\n"
                                "  color: rgb(0, 113, 188);\n"
                                "  background-color: rgb(240, 240, 240);\n"
                                "}\n"
                                "QToolButton:hover {\n"
                                "  border: 1px solid rgb(192, 192, 192);\n"
                                "  color: white;\n"
                                "  background-color: rgba(0, 113, 188, 77);\n"
                                "}\n"
                                "QToolButton:focus:pressed {\n"
                                "  border: 1px solid rgb(192, 192, 192);\n"
                                "  background-color: rgb(28, 182, 240);\n"
                                "  color: white;\n"
                                "  padding: 0px;\n"
                                "}\n"
                                "QToolButton:checked {\n"
                                "  border: 1px solid rgb(192, 192, 192);\n"
                                "  background-color: rgb(28, 182, 240);\n"
                                "  color: white;\n"
                                "  padding: 0px;\n"
                                "}\n"
                                "QToolButton:disabled {\n"
                                "  background-color: rgba(220, 220, 220, 220);\n"
                                "  padding: 0px;\n"
                                "}\n";

// One row of the button table. The strings are untranslated literals; MakeButton translates the
// text and the tool tip.
struct ButtonDescription {
    // Also the middle part of the slot name: "zoom_in_button" is connected to
    // on_zoom_in_button_clicked. Renaming one without the other leaves the button without effect.
    const char* objectName;
    const char* text;
    const char* toolTip;
};

// In the order the buttons appear in the bar.
const ButtonDescription kButtons[] = {
    {"prev_button", QT_TRANSLATE_NOOP("ImageViewerToolBar", "<"),
     QT_TRANSLATE_NOOP("ImageViewerToolBar",
                       "<html><head/><body><p>Previous image<br/>Shortcut: &lt;</p></body></html>")},
    {"next_button", QT_TRANSLATE_NOOP("ImageViewerToolBar", ">"),
     QT_TRANSLATE_NOOP("ImageViewerToolBar", "<html><head/><body><p>Next image<br/>Shortcut: &gt;</p></body></html>")},
    {"fit_to_view_button", QT_TRANSLATE_NOOP("ImageViewerToolBar", "F"),
     QT_TRANSLATE_NOOP("ImageViewerToolBar",
                       "<html><head/><body><p>Fit in the image<br/>Shortcut: F</p></body></html>")},
    {"original_size_button", QT_TRANSLATE_NOOP("ImageViewerToolBar", "O"),
     QT_TRANSLATE_NOOP("ImageViewerToolBar",
                       "<html><head/><body><p>Show image in its original size<br />Shortcut: O</p></body></html>")},
    {"zoom_in_button", QT_TRANSLATE_NOOP("ImageViewerToolBar", "+"),
     QT_TRANSLATE_NOOP("ImageViewerToolBar", "<html><head/><body><p>Zoom in<br />Shortcut: +</p></body></html>")},
    {"zoom_out_button", QT_TRANSLATE_NOOP("ImageViewerToolBar", "-"),
     QT_TRANSLATE_NOOP("ImageViewerToolBar", "<html><head/><body><p>Zoom Out<br />Shortcut: -</p></body></html>")},
};

QToolButton* MakeButton(QWidget* owner, QHBoxLayout* row, const ButtonDescription& description)
{
    // Already a child of the bar, so the row, which has no parent layout yet, only has to arrange
    // it.
    auto* button = new QToolButton(owner);
    button->setObjectName(QString::fromLatin1(description.objectName));
    button->setMinimumSize(24, 24);
    // QT_TRANSLATE_NOOP merely marks the table's literals for extraction; the translation itself
    // takes place here.
    button->setText(Translate(description.text));
    button->setToolTip(Translate(description.toolTip));
    // The texts are symbols ("+", "1:1"): the tool tip names the button.
    button->setAccessibleName(Kvl::UiBase::AccessibleNameFor(QString(), button->toolTip()));
    row->addWidget(button);
    return button;
}

} // namespace

// The widget tree of the bar's form; the widgets are Qt children of the bar.
struct ImageViewerToolBarForm {
    // The form only points at layouts and widgets. Qt's parent links delete them, so destroying
    // the form frees none of them.
    QGridLayout* gridLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QToolButton* prev_button = nullptr;
    QToolButton* next_button = nullptr;
    QToolButton* fit_to_view_button = nullptr;
    QToolButton* original_size_button = nullptr;
    QToolButton* zoom_in_button = nullptr;
    QToolButton* zoom_out_button = nullptr;

    void Build(QFrame* bar);
};

void ImageViewerToolBarForm::Build(QFrame* bar)
{
    // The name must be set before the style sheet can match the bar by it; a name already given is
    // kept.
    if (bar->objectName().isEmpty())
        bar->setObjectName(QString::fromLatin1(kFormName));
    bar->setProperty("modal", false);
    // With no spacing or margins, six buttons of at least 24 pixels take 144 of the 146 pixels of
    // width.
    bar->resize(146, 28);
    bar->setMinimumSize(0, 28);
    bar->setAutoFillBackground(false);
    bar->setStyleSheet(QString::fromLatin1(kStyleSheet));

    gridLayout = new QGridLayout(bar);
    gridLayout->setSpacing(0);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);

    // Made without a parent; addLayout below hands it over to the grid.
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setSpacing(0);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));

    // Must follow the order of kButtons, because both are read with the same index: entry 2 is
    // fit_to_view_button in each. A new button needs an entry in both and a higher loop bound.
    QToolButton** targets[] = {&prev_button,          &next_button,    &fit_to_view_button,
                               &original_size_button, &zoom_in_button, &zoom_out_button};
    for (int i = 0; i < 6; ++i)
        *targets[i] = MakeButton(bar, horizontalLayout, kButtons[i]);

    gridLayout->addLayout(horizontalLayout, 0, 0, 1, 1);

    bar->setWindowTitle(Translate(QT_TRANSLATE_NOOP("ImageViewerToolBar", "Image Viewer Tool Bar")));
    // Looks for children named as in the on_name_signal slots, so the buttons must exist and be
    // named by now. As this runs inside the ImageViewerToolBar constructor, slots declared by a
    // subclass are not found.
    QMetaObject::connectSlotsByName(bar);
}

ImageViewerToolBar::ImageViewerToolBar(QWidget* parent) : QFrame(parent), ui(std::make_unique<ImageViewerToolBarForm>())
{
    ui->Build(this);
}

// Defined here, where ImageViewerToolBarForm is complete, because unique_ptr needs the full type
// to delete it.
ImageViewerToolBar::~ImageViewerToolBar() = default;

void ImageViewerToolBar::EnableZoomInButton(bool enable)
{
    // Enabling has no visible effect while the bar or one of its ancestors is disabled; Qt applies
    // it once they are enabled again.
    ui->zoom_in_button->setEnabled(enable);
}

void ImageViewerToolBar::EnableZoomOutButton(bool enable)
{
    ui->zoom_out_button->setEnabled(enable);
}

void ImageViewerToolBar::EnablePrevImageButton(bool enable)
{
    ui->prev_button->setEnabled(enable);
}

void ImageViewerToolBar::EnableNextImageButton(bool enable)
{
    ui->next_button->setEnabled(enable);
}

bool ImageViewerToolBar::IsZoomInButtonEnabled() const
{
    // Reports the effective state: false also when the bar or an ancestor is disabled, even after
    // EnableZoomInButton(true).
    return ui->zoom_in_button->isEnabled();
}

bool ImageViewerToolBar::IsZoomOutButtonEnabled() const
{
    return ui->zoom_out_button->isEnabled();
}

bool ImageViewerToolBar::IsPrevImageButtonEnabled() const
{
    return ui->prev_button->isEnabled();
}

bool ImageViewerToolBar::IsNextImageButtonEnabled() const
{
    return ui->next_button->isEnabled();
}

void ImageViewerToolBar::on_zoom_in_button_clicked()
{
    // A disabled button emits no clicked(), so disabling it also stops this signal for mouse
    // users; KeyReleased is not affected.
    emit ZoomIn();
}

void ImageViewerToolBar::on_zoom_out_button_clicked()
{
    emit ZoomOut();
}

void ImageViewerToolBar::on_original_size_button_clicked()
{
    emit OriginalSize();
}

void ImageViewerToolBar::on_fit_to_view_button_clicked()
{
    emit FitToView();
}

void ImageViewerToolBar::on_prev_button_clicked()
{
    emit PrevImage();
}

void ImageViewerToolBar::on_next_button_clicked()
{
    emit NextImage();
}

void ImageViewerToolBar::keyReleaseEvent(QKeyEvent* event)
{
    // The base class is not called, so the event stays accepted and does not travel on to the
    // parent. Releases a focused button does not use, such as letters, arrive here from the
    // button; its own Space key does not. Auto-repeat releases are passed on as well.
    emit KeyReleased(static_cast<Qt::Key>(event->key()));
}

} // namespace Kvl::UiToolkit
