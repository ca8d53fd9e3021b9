/*
 * Renders the difference report into a single image. An unshown widget carries a second colour
 * band and the text labels; it is grabbed into a pixmap, which is painted into the output before
 * the analysed view is laid over it. Compose drives this and pairs LabelTexts with LabelRects by
 * index, so both must keep the same count and order. Nothing is kept between calls.
 */
#include <common_res/String.h>
#include <ui_toolkit/commands/analysis/ColorBand.h>
#include <ui_toolkit/commands/analysis/DiffAnalysisReport.h>

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <cmath>
#include <memory>

namespace Kvl::UiToolkit {
namespace {

namespace Str = Kvl::Resource::String;

constexpr int kCanvasWidth = 4096;
constexpr int kCanvasHeight = 2281;
constexpr int kFinalCanvasHeight = 2345;
constexpr double kOutOfRange = 1e8;

} // namespace

QString DiffAnalysisReport::DeviationText(double value, bool maximum, const QString& unitText)
{
    // Each side tests only its own limit: a maximum of -1e8 or less, or a minimum of 1e8 or more,
    // is out of range. A maximum of 2e8 is still printed as a number. NaN and infinity are out of
    // range on both sides.
    const bool outOfRange = !std::isfinite(value) || (maximum ? !(value > -kOutOfRange) : !(value < kOutOfRange));
    if (outOfRange)
        return Str::MESH_DIFF_REPORT_OUT_OF_RANGE_TEXT;
    return QString::number(value, 'f', 4) + QLatin1Char(' ') + unitText;
}

QStringList DiffAnalysisReport::LabelTexts(const DiffReportContent& c)
{
    // The dimensions are always written in millimetres, whatever unit the deviations below use.
    const auto length = [](double v) { return QString::number(v, 'f', 3); };
    return {QString(Str::MESH_DIFF_REPORT_BASE_MODEL_TEXT) + c.baseModel,
            QString(Str::MESH_DIFF_REPORT_REF_MODEL_TEXT) + c.referenceModel,
            QString(Str::MESH_DIFF_REPORT_DIMENSION_TEXT) + Str::MESH_DIFF_REPORT_DIMENSION_WIDTH + length(c.width)
                + Str::MESH_DIFF_REPORT_MM_WITH_COMMA + Str::MESH_DIFF_REPORT_DIMENSION_HEIGHT + length(c.height)
                + Str::MESH_DIFF_REPORT_MM_WITH_COMMA + Str::MESH_DIFF_REPORT_DIMENSION_DEPTH + length(c.depth)
                + Str::MESH_DIFF_REPORT_MM_WITHOUT_COMMA,
            QString(Str::MESH_DIFF_REPORT_MAX_DEVIATION_TEXT) + DeviationText(c.maximumDeviation, true, c.unitText),
            QString(Str::MESH_DIFF_REPORT_MIN_DEVIATION_TEXT) + DeviationText(c.minimumDeviation, false, c.unitText)};
}

QVector<QRect> DiffAnalysisReport::LabelRects(int canvasWidth)
{
    QVector<QRect> rects;
    int y = 20;
    for (int i = 0; i < 5; ++i) {
        // The rows start at y 20, 50, 80, 110 and 140; only the two model paths get the full
        // canvas width.
        rects << QRect(20, y, i < 2 ? canvasWidth : 590, 25);
        y += 25 + 5;
    }
    return rects;
}

QImage DiffAnalysisReport::Compose(const ColorBand& band, const DiffReportContent& content)
{
    if (content.picture.isNull())
        return QImage();
    // The canvas owns the band and the labels as their parent, so they are deleted with it on
    // return.
    auto canvas = std::make_unique<QWidget>();
    canvas->resize(kCanvasWidth, kCanvasHeight);
    auto* reportBand = new ColorBand(canvas.get(), true);
    reportBand->SetPositiveOutOfRangeColor(band.PositiveOutOfRangeColor());
    reportBand->SetNegativeOutOfRangeColor(band.NegativeOutOfRangeColor());
    reportBand->SetUnitType(band.GetUnitType());
    const int w1 = reportBand->GetTextSize(QString::number(band.MaxDeviation(), 'f', 5)).width();
    const int w2 = reportBand->GetTextSize(QStringLiteral("+-") + content.unitText).width();
    // With texts 60 and 40 pixels wide the margin is 103, the band 353 and the final canvas 4449
    // wide.
    const int margin = w1 + w2 + 3;
    reportBand->SetLeftMargin(margin);
    reportBand->setGeometry(5, 70, w1 + w2 + margin + 150, kCanvasHeight);
    reportBand->SetMaxDeviation(band.MaxDeviation());
    reportBand->SetNegativeMaxTolerance(band.NegativeMaxTolerance());
    reportBand->SetPositiveMaxTolerance(band.PositiveMaxTolerance());
    const int bandWidth = reportBand->width();
    canvas->resize(bandWidth + kCanvasWidth, kFinalCanvasHeight);

    QFont font(Str::MESH_DIFF_REPORT_FONT);
    font.setPointSize(15);
    const QStringList texts = LabelTexts(content);
    const QVector<QRect> rects = LabelRects(canvas->width());
    for (int i = 0; i < texts.size(); ++i) {
        auto* label = new QLabel(texts[i], canvas.get());
        label->setFont(font);
        label->setGeometry(rects[i]);
    }

    const QPixmap grabbed = canvas->grab().scaledToHeight(kFinalCanvasHeight, Qt::SmoothTransformation);
    const int left = int(std::floor(1.5 * bandWidth));
    QImage output(content.picture.width() + 25 + left, grabbed.height() + 25, QImage::Format_RGB32);
    QPainter painter(&output);
    painter.fillRect(output.rect(), QColor(240, 240, 240));
    // The grab is fitted to the output's width while its height stays 2345. With a 353 wide band
    // and a picture 1000 wide, the picture starts at column 529 and the output is 1554 wide.
    painter.drawPixmap(QRect(0, 0, output.width(), output.height() - 25), grabbed);
    // White shows wherever the picture is transparent or shorter than this area.
    painter.fillRect(QRect(left, 252, content.picture.width(), 2094), Qt::white);
    painter.drawImage(QPoint(left, 252), content.picture);
    painter.end();
    return output;
}

} // namespace Kvl::UiToolkit
