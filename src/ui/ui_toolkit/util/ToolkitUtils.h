#pragma once

#include "kvl_ui_toolkit_export.h"

#include <QByteArray>
#include <QEasingCurve>
#include <QList>
#include <QPointF>
#include <QPolygon>
#include <QPolygonF>
#include <QRectF>
#include <QString>

class QColor;
class QFont;
class QLineF;
class QPainter;
class QPoint;
class QPropertyAnimation;
class QRect;
class QSize;
class QSizeF;
class QObject;
class QWidget;

// Drawing, text, geometry and placement helpers shared by the toolkit's widgets.
// They belong to the library; they are exported only so that its tests reach them.
// GUI thread only.
namespace Kvl::UiToolkit {

// Animation

// A new animation of the target's property, owned by the target, with the given
// duration and easing; the caller sets the start and end values. Null for a null target.
KVL_UI_TOOLKIT_EXPORT QPropertyAnimation* CreatePropertyAnimation(QObject* target, const QByteArray& propertyName,
                                                                  int durationMs, const QEasingCurve& easing);

// Fonts and text

// Makes the Lato faces of the system's font package known to the application
// font database (Resource::Fonts), once per process: a failed registration,
// which says why, is not tried again.
KVL_UI_TOOLKIT_EXPORT void RegisterLatoFonts();

// The largest pixel size at which FitTextToRect lets a font grow, so that a huge
// or unbounded rectangle still ends the search.
constexpr int FitTextMaximumPixelSize = 1024;

// Sets the font's pixel size so that the text just fits (strictly) inside the
// rectangle's width and height, never below 1 pixel nor above
// FitTextMaximumPixelSize, and returns the text's bounding rectangle at that size
// (relative to the text origin). Empty text: a zero rectangle, font untouched.
KVL_UI_TOOLKIT_EXPORT QRectF FitTextToRect(const QRectF& rect, const QString& text, QFont& font);

// Width of the widest line and sum of the line heights of a text split at "\n".
// Empty lines add no height; empty text gives 0 and 0.
KVL_UI_TOOLKIT_EXPORT void MeasureMultilineText(const QString& text, const QFont& font, int& width, int& height);

// Plane geometry

// Clears points and appends every point where the segment crosses one of the
// rectangle's edges (top, right, bottom, left), so a corner hit appears twice.
// Parallel, zero-length and non-finite segments cross nothing. True when a point was found.
KVL_UI_TOOLKIT_EXPORT bool IntersectRectEdges(const QRectF& rect, const QLineF& line, QList<QPointF>& points);

// The area centroid of the polygon (closed when open). A polygon without area
// has none: its result is the mean of its distinct points, (0, 0) when empty.
KVL_UI_TOOLKIT_EXPORT QPointF PolygonCentroid(const QPolygonF& polygon);

// The signed area of the polygon (closed when open); positive counter-clockwise with y up.
KVL_UI_TOOLKIT_EXPORT double PolygonArea(const QPolygonF& polygon);

// True, with centre set to the middle of the polygon's horizontal top edge, when
// it has at least 4 points and its first two topmost points are at least
// minimumWidth apart; false with centre untouched otherwise.
KVL_UI_TOOLKIT_EXPORT bool TopEdgeCenter(const QPolygon& polygon, int minimumWidth, QPoint& centre);

// The largest rectangle of the size's aspect ratio inside rect, centred in it.
// A zero rectangle for empty, negative or non-finite input.
KVL_UI_TOOLKIT_EXPORT QRectF FitSizeInRect(const QSizeF& size, const QRectF& rect);

// The unsigned angle in degrees (0 to 180) at vertex between the lines to first
// and to second; 0 when either line has no length.
KVL_UI_TOOLKIT_EXPORT double AngleBetween(const QPointF& vertex, const QPointF& first, const QPointF& second);

// The application window

// The application's main window, or the active window when there is none (may be null).
KVL_UI_TOOLKIT_EXPORT QWidget* FindMainOrActiveWindow();

// Places of a widget on the window.
enum EWindowPosition : int {
    EWindowPosition_TopLeft = 0,
    EWindowPosition_TopCentre = 1,
    EWindowPosition_TopRight = 2,
    EWindowPosition_RightCentre = 3,
    EWindowPosition_BottomRight = 4,
    EWindowPosition_BottomCentre = 5,
    EWindowPosition_BottomLeft = 6,
    EWindowPosition_LeftCentre = 7,
    EWindowPosition_Centre = 8,
    EWindowPosition_UpperHalfCentre = 9,
    EWindowPosition_LowerHalfCentre = 10
};

// The top-left corner at which a widget of the given size sits at the coded place
// of a window of the given geometry. False for a code outside EWindowPosition.
KVL_UI_TOOLKIT_EXPORT bool PositionInRect(const QRect& window, int positionCode, const QSize& size, QPoint& topLeft);

// PositionInRect on the geometry of FindMainOrActiveWindow; false without a window.
KVL_UI_TOOLKIT_EXPORT bool PositionOnMainWindow(int positionCode, const QSize& size, QPoint& topLeft);

// Widget decoration

// Paints the rectangle's border as ringCount concentric one-pixel rings, shading
// from the start to the end alpha and grey, with bevelled corners. A single ring
// takes the start colour; rings that no longer fit inside the rectangle are not painted.
KVL_UI_TOOLKIT_EXPORT void DrawShadedFrame(QPainter* painter, const QRect& rect, int ringCount, int startAlpha,
                                           int endAlpha, int startGrey, int endGrey);

// Fills the widget's background with the colour (its palette's window role). Null is ignored.
KVL_UI_TOOLKIT_EXPORT void SetBackgroundColor(QWidget* widget, const QColor& colour);

// Gives the widget a drop shadow (blur radius 10, no offset) owned by it. Null is ignored.
KVL_UI_TOOLKIT_EXPORT void AddDropShadow(QWidget* widget);

} // namespace Kvl::UiToolkit
