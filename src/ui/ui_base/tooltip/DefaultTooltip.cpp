/*
 * Builds a white panel around a single label and lets a slot replace its text. The layout ties the
 * panel's size to the label, so a new text also resizes the panel without a further call.
 */
#include <ui_base/tooltip/DefaultTooltip.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Kvl::UiBase {

namespace {

const char* const kStyleSheet = "QWidget { background-color: white; }\n"
                                "QLabel { font: 12px 'Arial'; color: rgb(96,96,96); }";

} // namespace

DefaultTooltip::DefaultTooltip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DefaultTooltip"));
    resize(280, 35);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMinimumSize(0, 0);
    setStyleSheet(QString::fromLatin1(kStyleSheet));

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    // Keeps the panel at the layout's size hint, so the 280 by 35 above only holds until the
    // layout is activated. With the 9 px margins below, a label of 100 by 15 gives a panel of 118
    // by 33.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    auto* all = new QVBoxLayout;
    all->setObjectName(QStringLiteral("vlayout_all"));
    all->setSpacing(0);
    all->setContentsMargins(9, 9, 9, 9);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    row->addWidget(m_label);
    all->addLayout(row);
    grid->addLayout(all, 0, 0);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

DefaultTooltip::~DefaultTooltip() = default;

void DefaultTooltip::SetBackgroundColor(const QColor& colour)
{
    // Starts from an empty palette, unlike the constructor, so roles set earlier on this panel are
    // dropped.
    QPalette pal;
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
}

QString DefaultTooltip::Text() const
{
    return m_label->text();
}

void DefaultTooltip::onUpdateTooltip(const QString& text)
{
    m_label->setText(text);
}

} // namespace Kvl::UiBase
