#pragma once

#include "kvl_ui_toolkit_export.h"

#include <QObject>
#include <QRegion>

#include <memory>

class QPixmap;

namespace Kvl::UiToolkit {

class ATransitAnimPrivate;
class GraphicsPhotoItem;

// One timed change of a photo item's picture: on every step the item's new
// picture is painted into its transition picture through a mask, which a kind
// of transition shapes (the base reveals it whole), and the item is repainted;
// after the last step the item's transition ends. A transition always ends: the
// step is at least 1 ms, and a duration or step count of 0 or less ends it at once.
class KVL_UI_TOOLKIT_EXPORT ATransitAnim : public QObject {
    Q_OBJECT

public:
    static constexpr int DefaultDurationMs = 700;
    static constexpr int DefaultSteps = 40;

    ATransitAnim();
    ~ATransitAnim() override;

    ATransitAnim(const ATransitAnim&) = delete;
    ATransitAnim& operator=(const ATransitAnim&) = delete;

    // Starts the transition of item over durationMs and returns true. Without a
    // picture the item's transition ends at once; with no time to run (duration
    // or step count of 0 or less) likewise: both return false. Without an item:
    // false, and nothing changes. A run interrupted by a new one for another
    // item ends that item's transition first.
    virtual bool Run(QPixmap* picture, GraphicsPhotoItem* item, int durationMs);

    // How many steps a duration is cut into (DefaultSteps); used by the next Run.
    void SetSteps(int steps);
    int Steps() const;
    int Duration() const;
    // The timer's interval: duration / steps, at least 1 ms.
    int StepInterval() const;
    qint64 Elapsed() const;
    bool IsRunning() const;
    GraphicsPhotoItem* Item() const;
    QRegion Mask() const;

signals:
    void TransitUpdate();
    void TransitAnimationEnd();

public slots:
    // One step; the last one ends the transition.
    void OnTimerTimeOut();

protected:
    explicit ATransitAnim(ATransitAnimPrivate& dd);

    // Sets the mask of the coming step; the base's covers the whole item.
    virtual void CreateMask();
    void SetMask(const QRegion& mask);

    std::unique_ptr<ATransitAnimPrivate> d_ptr;

private:
    void PaintStep();
    void Finish();
};

} // namespace Kvl::UiToolkit
