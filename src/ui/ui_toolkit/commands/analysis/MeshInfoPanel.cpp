/*
 * Fills the labels with the main model's figures in two steps. Update writes the counts and a
 * placeholder on the calling thread, then hands the model to a worker that measures it and formats
 * the texts. A check on the panel, the view and the model id decides whether those texts still
 * reach the labels. Showing the panel starts a new round; hiding it switches the surface area off,
 * which also keeps a late area text out of its label.
 */
#include "ui_MeshInfoPanel.h"

#include <Mavix/Core/WorkThenMain.h>
#include <Mavix/Graphics/MeshMeasures.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <ui_toolkit/commands/analysis/MeshInfoPanel.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <QLocale>
#include <QPointer>

#include <cmath>
#include <optional>

namespace Kvl::UiToolkit {

namespace {

using Ostrel::Veridane::Common::UnitType;

// Empty without a view, scene or main model. Callers need no separate test, since the dynamic_cast
// of a null pointer is null too. The worker's lambda keeps its own copy of the returned pointer.
Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> MainModelOf(MeshView* view)
{
    Mavix::Graphics::QvmScene* scene = view != nullptr ? view->getScene3D() : nullptr;
    if (scene == nullptr || scene->getMainModel() == nullptr)
        return {};
    return scene->getMainModelInternal();
}

// Millimetres to the unit, and the unit's text.
double UnitFactor(const Mavix::Objects::IQVMNode& model, UnitType unit, QString& text)
{
    std::wstring unitText;
    const double factor = model.convertLength(1.0, unitText, unit);
    text = QString::fromStdWString(unitText);
    // A zero, negative or non-finite factor becomes 1.0, so the figures are then shown unscaled.
    return std::isfinite(factor) && factor > 0 ? factor : 1.0;
}

struct Figures {
    QString area, volume, bounds;
};

// Called on the worker, so it only builds strings and touches no widget.
Figures Format(const Mavix::Graphics::MeshMeasures& m, const Mavix::Objects::IQVMNode& model, UnitType unit)
{
    const QLocale locale = QLocale::system();
    Figures f;
    QString unitText;
    const double factor = UnitFactor(model, unit, unitText);
    // Areas scale with the square of the length factor: at 0.1, 1000 mm² become 1000 * 0.1 * 0.1 =
    // 10.
    f.area =
        locale.toString(m.area * factor * factor, 'f', 0) + QStringLiteral(" ") + unitText + QStringLiteral("\u00b2");
    QString modelUnitText;
    // The volume ignores the requested unit and scales with the cube of the model's own factor: at
    // 0.1, 5000 mm³ become 5, written with three decimals.
    const UnitType own = model.getUnit();
    const double ownFactor = UnitFactor(model, own, modelUnitText);
    f.volume = locale.toString(m.volume * ownFactor * ownFactor * ownFactor, 'f', MeshInfoPanel::VolumeDecimals(own))
               + QStringLiteral(" ") + modelUnitText + QStringLiteral("\u00b3");
    if (!m.closed)
        f.volume += QStringLiteral(" ") + MeshInfoPanel::tr("(open mesh)");
    const auto length = [&](double l) { return locale.toString(l * factor, 'f', 2); };
    // An empty box gives an empty text, which clears the label instead of showing lengths.
    f.bounds = m.bounds.isEmpty()
                   ? QString()
                   : length(m.bounds.xLength()) + QStringLiteral(" \u00d7 ") + length(m.bounds.yLength())
                         + QStringLiteral(" \u00d7 ") + length(m.bounds.zLength()) + QStringLiteral(" ") + unitText;
    return f;
}

} // namespace

MeshInfoPanel::MeshInfoPanel(MeshView* view, QWidget* parent)
    : QWidget(parent), m_form(std::make_unique<Ui::MeshInfoPanel>()), m_view(view)
{
    m_form->setupUi(this);
}

MeshInfoPanel::~MeshInfoPanel() = default;

// Larger units need the decimals: 400 mm³ are 0.4 in a unit of 10 mm and would be rounded to 0
// without them.
int MeshInfoPanel::VolumeDecimals(UnitType unit)
{
    return unit == UnitType::UT_Millimeter || unit == UnitType::UT_Micrometer ? 0 : 3;
}

void MeshInfoPanel::ShowPanelTitle(bool show)
{
    m_form->title_label->setVisible(show);
}

bool MeshInfoPanel::IsPanelTitleShown() const
{
    // isHidden gives what ShowPanelTitle set even while the panel itself is not on screen;
    // isVisible would be false then.
    return !m_form->title_label->isHidden();
}

// The label belongs to this panel, so the reference must not outlive it, and the next Update
// overwrites any text a caller sets.
QLabel& MeshInfoPanel::VertexCountEdit() const
{
    return *m_form->vertices_value_label;
}

QLabel& MeshInfoPanel::TriangleCountEdit() const
{
    return *m_form->triangles_value_label;
}

QLabel& MeshInfoPanel::VolumeEdit() const
{
    return *m_form->volume_value_label;
}

QLabel& MeshInfoPanel::SurfaceAreaEdit() const
{
    return *m_form->surface_area_value_label;
}

QLabel& MeshInfoPanel::BoundsEdit() const
{
    return *m_form->bounds_value_label;
}

QVBoxLayout& MeshInfoPanel::MainLayout() const
{
    return *m_form->main_layout;
}

void MeshInfoPanel::ShowSurfaceArea(bool show)
{
    m_surfaceAreaShown = show;
    m_form->surface_area_label->setVisible(show);
    m_form->surface_area_value_label->setVisible(show);
    // The layout has to take in the shown or hidden labels first, or sizeHint could still give the
    // former size.
    m_form->main_layout->activate();
    resize(sizeHint());
}

bool MeshInfoPanel::IsSurfaceAreaShown() const
{
    return m_surfaceAreaShown;
}

void MeshInfoPanel::ShowVertices(bool show)
{
    m_form->vertices_label->setVisible(show);
    m_form->vertices_value_label->setVisible(show);
}

// Takes the model's own unit, so area, lengths and volume then share one unit. Without a main
// model the labels stay as they are.
void MeshInfoPanel::Update()
{
    const auto model = MainModelOf(m_view);
    if (auto* node = dynamic_cast<Mavix::Objects::IQVMNode*>(model.get()))
        Update(node->getUnit());
}

void MeshInfoPanel::Update(UnitType unit)
{
    const auto model = MainModelOf(m_view);
    auto* node = dynamic_cast<Mavix::Objects::IQVMNode*>(model.get());
    if (node == nullptr)
        return;
    const QLocale locale = QLocale::system();
    m_form->vertices_value_label->setText(locale.toString(qulonglong(node->getVertexCount())));
    m_form->triangles_value_label->setText(locale.toString(qulonglong(node->getFaceCount())));
    const QString calculating = tr("Calculating...");
    m_form->volume_value_label->setText(calculating);
    m_form->bounds_value_label->setText(calculating);
    if (m_surfaceAreaShown)
        m_form->surface_area_value_label->setText(calculating);
    update();
    // The figures come from a worker; the panel is guarded and the result is
    // dropped when the view shows another model by then.
    const QPointer<MeshInfoPanel> panel(this);
    const QPointer<MeshView> view(m_view);
    const int32_t modelId = node->getModelId();
    // Remembered for the result: an area label that got no placeholder in this round gets no
    // figure from it either.
    const bool areaShown = m_surfaceAreaShown;
    const bool queued = Mavix::Core::workThenMain(
        Mavix::Core::eQoSBackground,
        [model, unit]() -> std::optional<Figures> {
            // Measuring needs the model class and the unit conversion needs the node interface. If
            // either cast fails, no figures are written.
            const auto* measured = dynamic_cast<const Mavix::Graphics::QvmModel*>(model.get());
            const auto* source = dynamic_cast<const Mavix::Objects::IQVMNode*>(model.get());
            if (measured == nullptr || source == nullptr)
                return std::nullopt;
            return Format(Mavix::Graphics::MeasureModel(measured), *source, unit);
        },
        [panel, view, modelId] {
            // A destroyed view gives null here and so no current model. Ids are compared, not just
            // presence: if model 7 was measured and the view now shows model 8, the result is
            // dropped.
            const auto current = MainModelOf(view.data());
            const auto* now = dynamic_cast<Mavix::Objects::IQVMNode*>(current.get());
            return !panel.isNull() && now != nullptr && now->getModelId() == modelId;
        },
        [panel, areaShown](std::optional<Figures> figures) {
            if (!figures)
                return;
            // The panel is used without a test because the check before this step has already
            // refused a destroyed one.
            panel->m_form->volume_value_label->setText(figures->volume);
            panel->m_form->bounds_value_label->setText(figures->bounds);
            if (areaShown && panel->m_surfaceAreaShown)
                panel->m_form->surface_area_value_label->setText(figures->area);
            panel->update();
        });
    // With nothing queued no result will ever arrive, so the placeholders are replaced here.
    if (!queued) {
        const QString failed = tr("Not available");
        m_form->volume_value_label->setText(failed);
        m_form->bounds_value_label->setText(failed);
        if (m_surfaceAreaShown)
            m_form->surface_area_value_label->setText(failed);
    }
}

void MeshInfoPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Must come before Update, which reads the flag to decide whether the area label takes part in
    // this round.
    ShowSurfaceArea(true);
    Update();
}

void MeshInfoPanel::hideEvent(QHideEvent* event)
{
    ShowSurfaceArea(false);
    QWidget::hideEvent(event);
}

} // namespace Kvl::UiToolkit
