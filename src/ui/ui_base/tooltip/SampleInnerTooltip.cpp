/*
 * Builds a page with a wrapped rich text above a sample picture, both in one column inside a grid
 * without margins. The constructor does all the work, and afterwards the page is reached through
 * its two labels, which stay its children.
 */
#include <ui_base/tool/CursorImage.h>
#include <ui_base/tooltip/SampleInnerTooltip.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Kvl::UiToolkit {

namespace {

const char* const kStyleSheet = "QLabel { font: 12px 'Arial'; color: rgb(96,96,96); }\n"
                                "QLineEdit { font: 12px 'Arial'; color: rgb(64,64,64); border: 1px solid gray; }\n"
                                "QPushButton { background-color: rgba(255, 255, 255, 230); border: none; height: 38px;"
                                " font: 16px 'Arial'; }\n"
                                "QPushButton:hover { background-color: rgba(149, 196, 228, 255); }\n"
                                "QPushButton:pressed { background-color: rgba(0, 113, 188, 230); }\n"
                                "QMenu, QComboBox { font: 12px 'Arial'; color: rgb(64,64,64); background-color: white;"
                                " border: 1px solid rgb(200, 200, 200); }\n"
                                "QMenu::item:selected, QComboBox QAbstractItemView::item:selected {"
                                " background-color: rgb(149, 196, 228); }";

const char* const kText = "<html><head/><body><p>This is the advanced part of the tooltip! <br /><br />"
                          "<b>Here is a sample image:</b></p></body></html>";

} // namespace

SampleInnerTooltip::SampleInnerTooltip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SampleInnerTooltip"));
    setWindowTitle(tr("Sample Inner Tooltip"));
    resize(400, 300);
    // The initial 400 by 300 lies inside these limits, so the page can lose 50 px of height but no
    // width.
    setMinimumSize(400, 250);
    setMaximumSize(1028, 834);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAutoFillBackground(false);
    setStyleSheet(QString::fromLatin1(kStyleSheet));

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(6);
    column->setSizeConstraint(QLayout::SetFixedSize);
    // Qt reads a negative margin as not set, which means none for a layout nested in another.
    column->setContentsMargins(-1, -1, -1, 0);

    auto* textRow = new QHBoxLayout;
    textRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    textRow->setSpacing(6);
    m_text = new QLabel(QString::fromLatin1(kText), this);
    m_text->setObjectName(QStringLiteral("label_text"));
    m_text->setTextFormat(Qt::RichText);
    m_text->setWordWrap(true);
    // The stretch of 1 against the spacer's 0 gives spare width to the text, while the spacer
    // keeps its 40 px.
    textRow->addWidget(m_text, 1);
    textRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(textRow);

    auto* pictureColumn = new QVBoxLayout;
    pictureColumn->setObjectName(QStringLiteral("verticalLayout_2"));
    pictureColumn->setSpacing(6);
    pictureColumn->setSizeConstraint(QLayout::SetFixedSize);
    // The top margin adds to the column's spacing of 6, which leaves 16 px between text and
    // picture.
    pictureColumn->setContentsMargins(-1, 10, -1, -1);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("label_picture"));
    // The path names a Qt resource, which has to be registered before a page is constructed.
    m_picture->setPixmap(Kvl::UiBase::CursorImage::pixmap(QStringLiteral(":/resources/images/sys_sample.png")));
    // Scales the picture to the label without keeping its proportions.
    m_picture->setScaledContents(true);
    pictureColumn->addWidget(m_picture);
    column->addLayout(pictureColumn);

    grid->addLayout(column, 0, 0);
}

SampleInnerTooltip::~SampleInnerTooltip() = default;

// Returns the child itself, so a caller may change the text but must not delete the label or use
// it after the page is gone.
QLabel* SampleInnerTooltip::TextLabel() const
{
    return m_text;
}

QLabel* SampleInnerTooltip::PictureLabel() const
{
    return m_picture;
}

} // namespace Kvl::UiToolkit
