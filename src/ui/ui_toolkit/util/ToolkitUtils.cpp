#include "ToolkitUtils.h"

#include <common_res/Fonts.h>
#include <ui_toolkit/frame/MainWindow.h>

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QLineF>
#include <QPainter>
#include <QPalette>
#include <QPoint>
#include <QPropertyAnimation>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Kvl::UiToolkit {

namespace {

constexpr qreal DropShadowBlurRadius = 10.0;

bool TextFits(const QRectF& rect, const QRectF& textRect)
{
    return textRect.width() < rect.width() && textRect.height() < rect.height();
}

QRectF MeasureText(const QString& text, const QFont& font)
{
    return QRectF(QFontMetrics(font).boundingRect(text));
}

// A copy of the polygon that ends where it starts.
QPolygonF ClosedCopy(const QPolygonF& polygon)
{
    QPolygonF closed(polygon);
    if (!closed.isEmpty() && closed.first() != closed.last()) {
        closed.append(closed.first());
    }
    return closed;
}

// The mean of the points of a closed polygon, its closing point not counted twice.
QPointF MeanOfPoints(const QPolygonF& closed)
{
    const int count = closed.size() > 1 ? closed.size() - 1 : closed.size();
    if (count == 0) {
        return QPointF();
    }
    QPointF sum;
    for (int i = 0; i < count; ++i) {
        sum += closed.at(i);
    }
    return sum / count;
}

bool IsFinite(const QRectF& rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
           && std::isfinite(rect.height());
}

void DrawRing(QPainter* painter, const QRect& rect, int inset, int cut)
{
    const int left = rect.left() + inset;
    const int top = rect.top() + inset;
    const int right = rect.right() - inset;
    const int bottom = rect.bottom() - inset;
    // A cut deeper than half the ring would turn its lines round.
    cut = std::min(cut, std::min(right - left, bottom - top) / 2);
    painter->drawLine(left + cut, top, right - cut, top);
    painter->drawLine(left, top + cut, left, bottom - cut);
    painter->drawLine(left + cut, bottom, right - cut, bottom);
    painter->drawLine(right, top + cut, right, bottom - cut);
}

} // namespace

QPropertyAnimation* CreatePropertyAnimation(QObject* target, const QByteArray& propertyName, int durationMs,
                                            const QEasingCurve& easing)
{
    if (!target) {
        return nullptr;
    }
    auto* animation = new QPropertyAnimation(target, propertyName, target);
    animation->setDuration(std::max(0, durationMs));
    animation->setEasingCurve(easing);
    return animation;
}

void RegisterLatoFonts()
{
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    (void)Kvl::Resource::Fonts::RegisterApplicationFonts();
}

QRectF FitTextToRect(const QRectF& rect, const QString& text, QFont& font)
{
    if (text.isEmpty()) {
        return QRectF(0, 0, 0, 0);
    }
    font.setPixelSize(std::clamp(QFontInfo(font).pixelSize(), 1, FitTextMaximumPixelSize));
    QRectF measured = MeasureText(text, font);
    const bool firstFits = TextFits(rect, measured);
    const int delta = firstFits ? 1 : -1;
    for (;;) {
        const int next = font.pixelSize() + delta;
        if (next < 1 || next > FitTextMaximumPixelSize) {
            break;
        }
        font.setPixelSize(next);
        measured = MeasureText(text, font);
        if (TextFits(rect, measured) != firstFits) {
            break;
        }
    }
    if (firstFits && !TextFits(rect, measured)) {
        // Grown one pixel past the fit: step back to the last size that fitted.
        font.setPixelSize(font.pixelSize() - 1);
        measured = MeasureText(text, font);
    }
    return measured;
}

void MeasureMultilineText(const QString& text, const QFont& font, int& width, int& height)
{
    width = 0;
    height = 0;
    if (text.isEmpty()) {
        return;
    }
    const QFontMetrics metrics(font);
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QRect lineRect = metrics.boundingRect(line);
        width = std::max(width, lineRect.width());
        height += lineRect.height();
    }
}

bool IntersectRectEdges(const QRectF& rect, const QLineF& line, QList<QPointF>& points)
{
    points.clear();
    const qreal right = rect.x() + rect.width();
    const qreal bottom = rect.y() + rect.height();
    const QLineF edges[] = {QLineF(rect.x(), rect.y(), right, rect.y()), QLineF(right, rect.y(), right, bottom),
                            QLineF(right, bottom, rect.x(), bottom), QLineF(rect.x(), bottom, rect.x(), rect.y())};
    for (const QLineF& edge : edges) {
        QPointF crossing;
        if (line.intersects(edge, &crossing) == QLineF::BoundedIntersection) {
            points.append(crossing);
        }
    }
    return !points.isEmpty();
}

double PolygonArea(const QPolygonF& polygon)
{
    const QPolygonF closed = ClosedCopy(polygon);
    double twiceArea = 0.0;
    for (int i = 0; i + 1 < closed.size(); ++i) {
        const QPointF& a = closed.at(i);
        const QPointF& b = closed.at(i + 1);
        twiceArea += a.x() * b.y() - b.x() * a.y();
    }
    return twiceArea / 2.0;
}

QPointF PolygonCentroid(const QPolygonF& polygon)
{
    const QPolygonF closed = ClosedCopy(polygon);
    double twiceArea = 0.0;
    double sumX = 0.0;
    double sumY = 0.0;
    for (int i = 0; i + 1 < closed.size(); ++i) {
        const QPointF& a = closed.at(i);
        const QPointF& b = closed.at(i + 1);
        const double cross = a.x() * b.y() - b.x() * a.y();
        twiceArea += cross;
        sumX += (a.x() + b.x()) * cross;
        sumY += (a.y() + b.y()) * cross;
    }
    const double sixArea = 3.0 * twiceArea;
    if (sixArea == 0.0 || !std::isfinite(sixArea)) {
        return MeanOfPoints(closed);
    }
    return QPointF(sumX / sixArea, sumY / sixArea);
}

bool TopEdgeCenter(const QPolygon& polygon, int minimumWidth, QPoint& centre)
{
    int count = polygon.size();
    if (count > 0 && polygon.last() == polygon.first()) {
        --count;
    }
    if (count < 4) {
        return false;
    }
    const int top = polygon.boundingRect().top();
    const QPoint* first = nullptr;
    const QPoint* second = nullptr;
    for (int i = 0; i < count && !second; ++i) {
        if (polygon.at(i).y() != top) {
            continue;
        }
        (first ? second : first) = &polygon.at(i);
    }
    if (!second || std::abs(first->x() - second->x()) < minimumWidth) {
        return false;
    }
    centre = QPoint((first->x() + second->x()) / 2, top);
    return true;
}

QRectF FitSizeInRect(const QSizeF& size, const QRectF& rect)
{
    const bool usable = std::isfinite(size.width()) && std::isfinite(size.height()) && IsFinite(rect)
                        && size.width() > 0 && size.height() > 0 && rect.width() > 0 && rect.height() > 0;
    if (!usable) {
        return QRectF(0, 0, 0, 0);
    }
    const qreal aspect = size.width() / size.height();
    QSizeF fitted;
    if (aspect > rect.width() / rect.height()) {
        fitted = QSizeF(rect.width(), rect.width() / aspect);
    } else {
        fitted = QSizeF(rect.height() * aspect, rect.height());
    }
    return QRectF(rect.x() + rect.width() / 2 - fitted.width() / 2, rect.y() + rect.height() / 2 - fitted.height() / 2,
                  fitted.width(), fitted.height());
}

double AngleBetween(const QPointF& vertex, const QPointF& first, const QPointF& second)
{
    const QLineF toFirst(vertex, first);
    const QLineF toSecond(vertex, second);
    if (toFirst.isNull() || toSecond.isNull()) {
        return 0.0;
    }
    double angle = std::abs(toFirst.angleTo(toSecond));
    if (angle > 180.0) {
        angle = 360.0 - angle;
    }
    return angle;
}

QWidget* FindMainOrActiveWindow()
{
    if (QWidget* mainWindow = MainWindow::FindMainWindow(nullptr)) {
        return mainWindow;
    }
    return QApplication::activeWindow();
}

bool PositionInRect(const QRect& window, int positionCode, const QSize& size, QPoint& topLeft)
{
    const int left = window.left();
    const int top = window.top();
    const int right = window.right();
    const int bottom = window.bottom();
    const int w = size.width();
    const int h = size.height();
    const int middle = (top + bottom) / 2;
    const int cx = (left + right) / 2 - w / 2;
    const int cy = middle - h / 2;
    switch (positionCode) {
    case EWindowPosition_TopLeft: topLeft = QPoint(left, top); return true;
    case EWindowPosition_TopCentre: topLeft = QPoint(cx, top); return true;
    case EWindowPosition_TopRight: topLeft = QPoint(right - w, top); return true;
    case EWindowPosition_RightCentre: topLeft = QPoint(right - w, cy); return true;
    case EWindowPosition_BottomRight: topLeft = QPoint(right - w, bottom - h); return true;
    case EWindowPosition_BottomCentre: topLeft = QPoint(cx, bottom - h); return true;
    case EWindowPosition_BottomLeft: topLeft = QPoint(left, bottom - h); return true;
    case EWindowPosition_LeftCentre: topLeft = QPoint(left, cy); return true;
    case EWindowPosition_Centre: topLeft = QPoint(cx, cy); return true;
    case EWindowPosition_UpperHalfCentre: topLeft = QPoint(cx, (middle + top) / 2 - h / 2); return true;
    case EWindowPosition_LowerHalfCentre: topLeft = QPoint(cx, (middle + bottom) / 2 - h / 2); return true;
    default: return false;
    }
}

bool PositionOnMainWindow(int positionCode, const QSize& size, QPoint& topLeft)
{
    const QWidget* window = FindMainOrActiveWindow();
    if (!window) {
        return false;
    }
    return PositionInRect(window->geometry(), positionCode, size, topLeft);
}

void DrawShadedFrame(QPainter* painter, const QRect& rect, int ringCount, int startAlpha, int endAlpha, int startGrey,
                     int endGrey)
{
    if (!painter || ringCount < 1 || rect.left() > rect.right() || rect.top() > rect.bottom()) {
        return;
    }
    // With one ring there is no step: it takes the start colour.
    const int alphaStep = ringCount > 1 ? (endAlpha - startAlpha) / (ringCount - 1) : 0;
    const int greyStep = ringCount > 1 ? (endGrey - startGrey) / (ringCount - 1) : 0;
    // Rings inset past the middle would be inverted: they are not painted.
    const int fittingRings = std::min(ringCount, (std::min(rect.width(), rect.height()) - 1) / 2 + 1);
    painter->save();
    for (int ring = 0; ring < fittingRings; ++ring) {
        const int grey = std::clamp(startGrey + ring * greyStep, 0, 255);
        const int alpha = std::clamp(startAlpha + ring * alphaStep, 0, 255);
        painter->setPen(QColor(grey, grey, grey, alpha));
        DrawRing(painter, rect, ring, (ringCount - ring) / 2);
    }
    painter->restore();
}

void SetBackgroundColor(QWidget* widget, const QColor& colour)
{
    if (!widget) {
        return;
    }
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setAutoFillBackground(true);
    widget->setPalette(palette);
}

void AddDropShadow(QWidget* widget)
{
    if (!widget) {
        return;
    }
    auto* shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(DropShadowBlurRadius);
    shadow->setOffset(0, 0);
    widget->setGraphicsEffect(shadow);
}

} // namespace Kvl::UiToolkit
