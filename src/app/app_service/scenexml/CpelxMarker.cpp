/*
 * Gives a marker one typed tracking child, a pattern or an area, on top of the generic child list.
 * The add methods always append to that list but fill a typed member only while both are null. The
 * remove methods and detachTypedChild empty the members again.
 */
#include "CpelxMarker.h"

#include "CpelxTrackingArea.h"
#include "CpelxTrackingPattern.h"

CpelxMarker::CpelxMarker() : CxmlElement(&PelxVocabulary::Marker::Tag) {}

CpelxMarker::~CpelxMarker() = default;

// Copying keeps the one-of-two rule: the kind the source is tracked by
// replaces the other kind here, so the typed members never hold both.
bool CpelxMarker::copyFrom(const CpelxMarker& other)
{
    copyAttributesFrom(other);
    // The other kind must go first: addTrackingPattern stores its pointer only when both members
    // are null, and the copy below needs that pointer. A source with neither kind leaves this
    // marker's tracking child as it is.
    if (other.TrackingPattern != nullptr) {
        removeTrackingArea();
        if (TrackingPattern == nullptr)
            addTrackingPattern();
        TrackingPattern->copyFrom(*other.TrackingPattern);
    } else if (other.TrackingArea != nullptr) {
        removeTrackingPattern();
        if (TrackingArea == nullptr)
            addTrackingArea();
        TrackingArea->copyFrom(*other.TrackingArea);
    }
    return true;
}

CpelxTrackingPattern* CpelxMarker::addTrackingPattern()
{
    auto* pattern = new CpelxTrackingPattern();
    if (TrackingPattern == nullptr && TrackingArea == nullptr)
        TrackingPattern = pattern;
    addChild(pattern);
    return pattern;
}

void CpelxMarker::removeTrackingPattern()
{
    if (TrackingPattern == nullptr)
        return;
    CxmlElement* pattern = TrackingPattern;
    // Cleared before the child is deleted, so the member never points at a deleted element.
    TrackingPattern = nullptr;
    deleteChild(pattern);
}

CpelxTrackingArea* CpelxMarker::addTrackingArea()
{
    auto* area = new CpelxTrackingArea();
    if (TrackingPattern == nullptr && TrackingArea == nullptr)
        TrackingArea = area;
    addChild(area);
    return area;
}

void CpelxMarker::removeTrackingArea()
{
    if (TrackingArea == nullptr)
        return;
    CxmlElement* area = TrackingArea;
    TrackingArea = nullptr;
    deleteChild(area);
}

int CpelxMarker::getTrackingKind() const
{
    if (TrackingPattern != nullptr)
        return EPattern;
    if (TrackingArea != nullptr)
        return EArea;
    return ENoTracking;
}

// Matches by address and only forgets the pointer; a second tracking child in the generic list
// does not move up into the typed member.
void CpelxMarker::detachTypedChild(CxmlElement* child)
{
    if (child == TrackingPattern)
        TrackingPattern = nullptr;
    if (child == TrackingArea)
        TrackingArea = nullptr;
}

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxMarker)
