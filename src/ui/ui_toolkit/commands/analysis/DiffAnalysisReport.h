#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>

namespace Kvl::UiToolkit {

class ColorBand;

// What the difference report shows beside the picture of the coloured model.
struct DiffReportContent {
    QImage picture;    // the analysed view; must not be null
    QString baseModel; // file paths
    QString referenceModel;
    double width = 0.0; // the base model's bounding box, millimetres
    double height = 0.0;
    double depth = 0.0;
    double maximumDeviation = 0.0; // in the model's unit
    double minimumDeviation = 0.0;
    QString unitText; // the model's short unit name
};

// The report as one image: an upright copy of the flyout's band (same range,
// tolerances, colours and unit), five labels (the two models, the dimensions,
// the largest and smallest deviation) and the picture. GUI thread.
class KVL_UI_TOOLKIT_EXPORT DiffAnalysisReport {
public:
    // Null when the content has no picture.
    static QImage Compose(const ColorBand& band, const DiffReportContent& content);

    // The five label texts in order, and their rectangles on the canvas.
    static QStringList LabelTexts(const DiffReportContent& content);
    static QVector<QRect> LabelRects(int canvasWidth);
    // A deviation as the report writes it: four decimals and the unit, or
    // "Out of Range" beyond ±1e8 (the tool's value when it found none).
    static QString DeviationText(double value, bool maximum, const QString& unitText);
};

} // namespace Kvl::UiToolkit
