/*
 * Fills a table with survey points and turns clicks and edits in it into signals that carry labels
 * and values in the model's unit. setSurveyPoints rebuilds the rows and keeps a copy of its input.
 * An edit then arrives in on_tableWidget_cellChanged, which either sends itemChanged or queues a
 * refill from that copy. m_updating tells the two apart, so that a fill is not taken for an edit.
 * m_rowLabels remembers the label each row was filled with, as the user can overwrite the one in
 * the cell.
 */
#include "SurveyPointFlyout.h"

#include "ui_SurveyPointFlyout.h"

#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Objects/IQVMNode.h>
#include <Ostrel/Veridane/Common/QVUnitService.h>
#include <app_edit/commands/ButtonShadow.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QShowEvent>

#include <cmath>

namespace Kvl::AppEdit {

namespace {

using Ostrel::Veridane::Common::UnitType;

constexpr int kRowHeight = 15;
const QColor kTextColor(80, 80, 80);

// Without a controller, scene or main model the unit falls back to millimetres, so shown() then
// prints the stored values unconverted.
UnitType ModelUnit(const Kvl::UiToolkit::MeshViewController* controller)
{
    Mavix::Graphics::QvmScene* scene = controller != nullptr ? controller->getScene3D() : nullptr;
    Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    return model != nullptr ? model->getUnit() : Ostrel::Veridane::Common::UT_Millimeter;
}

} // namespace

SurveyPointFlyout::SurveyPointFlyout(Kvl::UiToolkit::MeshViewController* controller, QWidget* parent)
    : QWidget(parent), m_form(std::make_unique<Ui::SurveyPointFlyout>()), m_controller(controller)
{
    // setupUi also connects the slots whose names start with on_ by widget and signal name. They
    // have no connect call below, and renaming such a widget or slot breaks the link without a
    // compile error.
    m_form->setupUi(this);
    setObjectName(QStringLiteral("SurveyPointFlyout"));
    AddButtonShadow(m_form->add_refpoint_button);
    AddButtonShadow(m_form->del_refpoint_button);
    const Kvl::UiBase::QtUiToolkit& toolkit = Kvl::UiBase::QtUiToolkit::Instance();
    m_form->snaptoorigin_button->setIcon(toolkit.CreateIcon(QStringLiteral("apf_model_snaptobase")));
    m_form->rotateX_button->setIcon(toolkit.CreateIcon(QStringLiteral("apf_model_rotatehorizontal")));
    m_form->rotateY_button->setIcon(toolkit.CreateIcon(QStringLiteral("apf_model_viewaxis")));
    m_form->rotateZ_button->setIcon(toolkit.CreateIcon(QStringLiteral("apf_model_rotateaxis")));
    m_form->tableWidget->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(m_form->snaptoorigin_button, &QToolButton::clicked, this, &SurveyPointFlyout::snaptoorigin_button_clicked);
    connect(m_form->rotateX_button, &QToolButton::clicked, this, &SurveyPointFlyout::rotateX_button_clicked);
    connect(m_form->rotateY_button, &QToolButton::clicked, this, &SurveyPointFlyout::rotateY_button_clicked);
    connect(m_form->rotateZ_button, &QToolButton::clicked, this, &SurveyPointFlyout::rotateZ_button_clicked);
    connect(m_form->transformwidget_button, &QCheckBox::clicked, this,
            &SurveyPointFlyout::transformwidget_button_clicked);
    connect(m_form->add_refpoint_button, &QPushButton::clicked, this, &SurveyPointFlyout::add_refpoint_button_clicked);
    // This one runs the other way: emitting add_refpoint_button_click presses the button, which
    // comes back out as add_refpoint_button_clicked.
    connect(this, &SurveyPointFlyout::add_refpoint_button_click, m_form->add_refpoint_button, &QPushButton::click);
}

// Defaulted here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
SurveyPointFlyout::~SurveyPointFlyout() = default;

const std::wstring& SurveyPointFlyout::CenterLabel()
{
    static const std::wstring label = L"Center";
    return label;
}

// The text has two decimals and a decimal point in every locale, which is the form toFloat reads
// back in on_tableWidget_cellChanged.
QString SurveyPointFlyout::shown(float millimetres) const
{
    const double value = Ostrel::Veridane::Common::QVUnitService::convertUnits(
        double(millimetres), Ostrel::Veridane::Common::UT_Millimeter, ModelUnit(m_controller), 1);
    return QString::number(value, 'f', 2);
}

void SurveyPointFlyout::setSurveyPoints(const std::vector<Mavix::Objects::SurveyPoint>& points,
                                        const std::vector<Hwx::vec4<float>>& colors)
{
    // Each setItem below makes the table report a changed cell; the flag keeps those reports from
    // going out as itemChanged.
    m_updating = true;
    // The refill after a refused value passes these same members in, so the assignment may be a
    // self-assignment, which leaves a vector as it was.
    m_points = points;
    m_colors = colors;
    m_form->tableWidget->clearContents();
    m_form->tableWidget->setRowCount(0);
    m_rowLabels.clear();
    int row = 0;
    std::map<std::wstring, size_t> others; // by plain comparison; a repeated label is dropped
    for (size_t i = 0; i < points.size(); ++i) {
        // A point beyond the end of the colour list is drawn white.
        const Hwx::vec4<float> color = i < colors.size() ? colors[i] : Hwx::vec4<float>{1.0f, 1.0f, 1.0f, 1.0f};
        if (points[i].getLabel() == CenterLabel())
            setPointRow(points[i], color, row++, true);
        else
            others.emplace(points[i].getLabel(), i);
    }
    // The map yields labels in sorted order, and its indexes still point into the input, so each
    // row keeps its own colour. Points B, Center, A, B give the rows Center, A, B, where B is the
    // first of the two.
    for (const auto& [label, index] : others) {
        (void)label;
        setPointRow(points[index], index < colors.size() ? colors[index] : Hwx::vec4<float>{1.0f, 1.0f, 1.0f, 1.0f},
                    row++, false);
    }
    m_updating = false;
}

void SurveyPointFlyout::setPointRow(const Mavix::Objects::SurveyPoint& point, const Hwx::vec4<float>& color, int row,
                                    bool locked)
{
    QTableWidget* table = m_form->tableWidget;
    table->insertRow(row);
    table->setRowHeight(row, kRowHeight);
    const Mavix::Objects::Vector3<float>& reference = point.getReferenceCoordinate();
    const QString texts[] = {QString::fromStdWString(point.getLabel()), shown(reference.x), shown(reference.y),
                             shown(reference.z)};
    for (int column = 0; column < 4; ++column) {
        auto* item = new QTableWidgetItem(texts[column]);
        item->setForeground(kTextColor);
        item->setTextAlignment(Qt::AlignLeft);
        if (locked)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        // Only the label cell carries the point's colour. Components run from 0 to 1 and are cut
        // to whole numbers, so 0.5 becomes 127; the fourth component is ignored and the cell is
        // opaque.
        if (column == 0)
            item->setBackground(QColor(int(color.x * 255.0f), int(color.y * 255.0f), int(color.z * 255.0f), 255));
        // The table takes ownership of the item.
        table->setItem(row, column, item);
    }
    m_rowLabels[row] = point.getLabel();
}

std::vector<std::wstring> SurveyPointFlyout::rowLabels() const
{
    std::vector<std::wstring> labels;
    for (int row = 0; row < m_form->tableWidget->rowCount(); ++row)
        if (const QTableWidgetItem* item = m_form->tableWidget->item(row, 0))
            labels.push_back(item->text().toStdWString());
    return labels;
}

void SurveyPointFlyout::showCursorCoordinates(const Mavix::Objects::Vector3<float>& position, bool hit)
{
    for (QLabel* caption : {m_form->x_label, m_form->y_label, m_form->z_label})
        caption->setVisible(hit);
    // With no hit the values become a single blank and their captions are hidden, so no stale
    // position stays on screen.
    m_form->xCoordinate_label->setText(hit ? shown(position.x) : QStringLiteral(" "));
    m_form->yCoordinate_label->setText(hit ? shown(position.y) : QStringLiteral(" "));
    m_form->zCoordinate_label->setText(hit ? shown(position.z) : QStringLiteral(" "));
}

void SurveyPointFlyout::showEvent(QShowEvent* event)
{
    // setChecked does not emit clicked, so clearing the box here sends no
    // transformwidget_button_clicked.
    if (m_controller != nullptr && m_controller->getScene3D() != nullptr
        && m_controller->getScene3D()->getMainModel() != nullptr)
        m_form->transformwidget_button->setChecked(false);
    QWidget::showEvent(event);
}

void SurveyPointFlyout::on_tableWidget_cellClicked(int row, int)
{
    if (const QTableWidgetItem* item = m_form->tableWidget->item(row, 0))
        emit itemClicked(item->text().toStdWString());
}

void SurveyPointFlyout::on_tableWidget_cellDoubleClicked(int row, int)
{
    if (const QTableWidgetItem* item = m_form->tableWidget->item(row, 0))
        emit itemDoubleClicked(item->text().toStdWString());
}

void SurveyPointFlyout::on_tableWidget_cellChanged(int row, int)
{
    if (m_updating)
        return;
    QTableWidget* table = m_form->tableWidget;
    // The handler reads the whole row, so a row with a cell still unset is left alone.
    for (int column = 0; column < 4; ++column)
        if (table->item(row, column) == nullptr)
            return;
    float values[3] = {0.0f, 0.0f, 0.0f};
    for (int axis = 0; axis < 3; ++axis) {
        bool ok = false;
        values[axis] = table->item(row, axis + 1)->text().trimmed().toFloat(&ok);
        // toFloat also accepts texts such as "nan" and "inf", hence the second test. One bad axis
        // refuses the whole row, and no itemChanged is sent for it.
        if (!ok || !std::isfinite(values[axis])) {
            // Shown again as stored; a deferred refill, as the table is inside its own change.
            QMetaObject::invokeMethod(
                this, [this] { setSurveyPoints(m_points, m_colors); }, Qt::QueuedConnection);
            emit valueRefused();
            return;
        }
    }
    // An edit leaves m_rowLabels as it is; just a refill renews it. Renaming A to B sends A as the
    // old label and B as the new one.
    const auto recorded = m_rowLabels.find(row);
    emit itemChanged(recorded != m_rowLabels.end() ? recorded->second : std::wstring(),
                     table->item(row, 0)->text().toStdWString(), Hwx::float3(values[0], values[1], values[2]));
}

void SurveyPointFlyout::on_del_refpoint_button_clicked()
{
    // currentRow is -1 when no cell is current. Row 0 is refused as well, since a fill puts the
    // "Center" point there.
    const int row = m_form->tableWidget->currentRow();
    if (row <= 0)
        return;
    if (const QTableWidgetItem* item = m_form->tableWidget->item(row, 0))
        emit del_refpoint_button_clicked(item->text().toStdWString());
}

} // namespace Kvl::AppEdit
