/*
 * Paints a percentage overlay in one pass: paint() rejects statuses without a progress display,
 * clips to the bar, hands the shading to one of three helpers and puts the label on top. The
 * helpers split the bar into a finished and a remaining part by integer arithmetic and mark the
 * boundary with DrawDivider(). Colours and font are set once in the constructor; painting changes
 * no member, and the painter gets its state back afterwards.
 */
#include "DashboardProgressBarPainter.h"

#include <common_res/Fonts.h>
#include <common_res/Styles.h>

#include <QPainter>
#include <QPainterPath>

namespace Kvl::AppDashboard {

namespace {

const QColor kDividerColor(96, 96, 96, 100);

void DrawDivider(QPainter* painter, int x1, int x2, int y)
{
    // Without antialiasing the line stays one crisp pixel row; save and restore keep pen and hint
    // from reaching the caller.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(kDividerColor);
    painter->drawLine(x1, y, x2, y);
    painter->restore();
}

} // namespace

DashboardProgressBarPainter::DashboardProgressBarPainter()
    : darkShade(0, 0, 0, 180), lightShade(0, 0, 0, 100), labelTextColor(200, 200, 200, 255),
      labelBackgroundColor(100, 100, 100, 100)
{
    const Kvl::Resource::Fonts& fonts = Kvl::Resource::Styles::Instance().Font();
    labelFont = QFont(fonts.MainFontFamily(), -1, -1, false);
    labelFont.setPixelSize(fonts.FontPixelSize12Value(true, QString()));
}

DashboardProgressBarPainter::~DashboardProgressBarPainter() = default;

bool DashboardProgressBarPainter::editorEvent(QEvent* /*event*/, const QStyleOptionViewItem& /*option*/)
{
    return false;
}

void DashboardProgressBarPainter::paint(QPainter* painter, const QRect& barRect, const QRect& labelRect, int progress,
                                        Kvl::UiBase::ENubeoTaskStatus status) const
{
    using namespace Kvl::UiBase;
    if (status != ENubeoTaskStatus_Uploading && status != ENubeoTaskStatus_Downloading
        && status != ENubeoTaskStatus_CloudProcessing)
        return;
    painter->save();
    // The clip also cuts the label and hides divider parts that fall outside the bar, which the
    // helpers rely on.
    painter->setClipRect(barRect);
    if (status == ENubeoTaskStatus_Uploading)
        DrawUploadProgress(painter, barRect, progress);
    else if (status == ENubeoTaskStatus_Downloading)
        DrawDownloadProgress(painter, barRect, progress);
    else
        DrawProcessProgress(painter, barRect, progress);

    const QString label = QStringLiteral("%1%").arg(progress);
    painter->setFont(labelFont);
    // boundingRect() measures with the painter's current font, so the font has to be set first.
    const QRect bounds = painter->boundingRect(labelRect, Qt::AlignCenter, label);
    painter->fillRect(bounds.adjusted(-2, -2, 2, 2), labelBackgroundColor);
    painter->setPen(labelTextColor);
    painter->drawText(bounds, Qt::AlignCenter, label);
    painter->restore();
}

void DashboardProgressBarPainter::DrawUploadProgress(QPainter* painter, const QRect& r, int progress) const
{
    // With a height of 120 and progress 25 this gives 120 - 30 = 90 dark rows on top and 30 light
    // ones below. At 100 the pending part is empty and the divider lands one row above the bar,
    // where the clip drops it.
    const int pendingHeight = r.height() - r.height() * progress / 100;
    const QRect pending(r.left(), r.top(), r.width(), pendingHeight);
    QRegion rest(r);
    rest -= QRegion(pending);
    for (const QRect& part : rest)
        painter->fillRect(part, lightShade);
    painter->fillRect(pending, darkShade);
    DrawDivider(painter, pending.left(), pending.left() + pending.width() - 1, pending.top() + pendingHeight - 1);
}

void DashboardProgressBarPainter::DrawDownloadProgress(QPainter* painter, const QRect& r, int progress) const
{
    // The mirror case: 120 rows at 25 percent give 30 light rows on top, with the divider on the
    // last of them.
    const int doneHeight = r.height() * progress / 100;
    const QRect done(r.left(), r.top(), r.width(), doneHeight);
    painter->fillRect(done, lightShade);
    QRegion rest(r);
    rest -= QRegion(done);
    for (const QRect& part : rest)
        painter->fillRect(part, darkShade);
    DrawDivider(painter, done.left(), done.left() + done.width() - 1, done.top() + doneHeight - 1);
}

void DashboardProgressBarPainter::DrawProcessProgress(QPainter* painter, const QRect& r, int progress) const
{
    const int w = r.width();
    const int h = r.height();
    const QPointF centre((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
    // The half axes are the full width and height, so the arc runs outside the bar's corners and
    // the sector reaches into them.
    const QRectF ellipse(centre.x() - w, centre.y() - h, 2.0 * w, 2.0 * h);
    QPainterPath sector;
    sector.moveTo(centre);
    // Qt counts angles counterclockwise from three o'clock, hence the start at 90 and the negative
    // sweep. Multiplying first keeps precision: 25 gives -90, 33 gives -118.
    sector.arcTo(ellipse, 90.0, static_cast<qreal>(progress * -360 / 100));
    const QPointF tip = sector.currentPosition();
    QPainterPath whole;
    whole.addRect(r);
    const QPainterPath done = sector.intersected(whole);
    const QPainterPath rest = whole.subtracted(done);
    // Under the usual source-over composition a transparent fill leaves the finished sector's
    // picture as it was; the rest is darkened.
    painter->fillPath(done, Qt::transparent);
    painter->fillPath(rest, lightShade);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(kDividerColor);
    painter->drawLine(centre, tip);
    painter->restore();
}

} // namespace Kvl::AppDashboard
