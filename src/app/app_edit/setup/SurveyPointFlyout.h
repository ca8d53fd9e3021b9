#pragma once

#include <kvl_app_edit_export.h>

#include <Hwx/float3.h>
#include <Hwx/vec4.h>
#include <Mavix/Objects/SurveyPoint.h>
#include <Mavix/Objects/Vector3.h>

#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class SurveyPointFlyout;
}

namespace Kvl::UiToolkit {
class MeshViewController;
}

namespace Kvl::AppEdit {

// The panel of the survey-point command: add and delete buttons, a table of
// the points (label and reference coordinate in the model's unit, "Center"
// first and read-only), the coordinates under the mouse, and the buttons
// that move the model. It turns its controls into signals and changes no
// model data itself. A coordinate typed that is no number is refused: the
// row is shown as it was and valueRefused is sent.
class KVL_APP_EDIT_EXPORT SurveyPointFlyout : public QWidget {
    Q_OBJECT

public:
    explicit SurveyPointFlyout(Kvl::UiToolkit::MeshViewController* controller, QWidget* parent = nullptr);
    ~SurveyPointFlyout() override;

    static const std::wstring& CenterLabel();

    // Reference coordinates are millimetres; each point has its colour.
    void setSurveyPoints(const std::vector<Mavix::Objects::SurveyPoint>& points,
                         const std::vector<Hwx::vec4<float>>& colors);
    void showCursorCoordinates(const Mavix::Objects::Vector3<float>& position, bool hit);
    // The label shown in each row, top to bottom.
    std::vector<std::wstring> rowLabels() const;

signals:
    // The flyout's reset, passed on to whoever follows the panel's values.
    void ResetValues();
    void itemClicked(std::wstring label);
    void itemDoubleClicked(std::wstring label);
    // The label the row was filled with, the label now shown, and the three
    // values in the model's unit.
    void itemChanged(std::wstring oldLabel, std::wstring newLabel, Hwx::float3 values);
    void valueRefused();
    void snaptoorigin_button_clicked();
    void rotateX_button_clicked();
    void rotateY_button_clicked();
    void rotateZ_button_clicked();
    void add_refpoint_button_clicked(bool checked);
    void del_refpoint_button_clicked(std::wstring label);
    void transformwidget_button_clicked(bool checked);
    void add_refpoint_button_click();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_tableWidget_cellClicked(int row, int column);
    void on_tableWidget_cellDoubleClicked(int row, int column);
    void on_tableWidget_cellChanged(int row, int column);
    void on_del_refpoint_button_clicked();

private:
    void setPointRow(const Mavix::Objects::SurveyPoint& point, const Hwx::vec4<float>& color, int row, bool locked);
    QString shown(float millimetres) const;

    std::unique_ptr<Ui::SurveyPointFlyout> m_form;
    Kvl::UiToolkit::MeshViewController* m_controller;
    std::map<int, std::wstring> m_rowLabels;
    // What the table was last filled with, to show a refused row again.
    std::vector<Mavix::Objects::SurveyPoint> m_points;
    std::vector<Hwx::vec4<float>> m_colors;
    bool m_updating = false;
};

} // namespace Kvl::AppEdit
