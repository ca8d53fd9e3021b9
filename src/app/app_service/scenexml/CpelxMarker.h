#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxTrackingArea;
class CpelxTrackingPattern;

// "M": a marker on an image frame; "x", "y" and "z" are always written.
// It is tracked either by one pattern or by one area: the typed members hold
// at most one of the two, the first one added; a second one is still kept
// (and written) as a generic child.
#define CPELX_MARKER_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                                   \
    ATTRIBUTE(PelxUInt, i, I, 0u, PelxUnlessDefault)                                                                   \
    ATTRIBUTE(KKind, k, K, 6, PelxUnlessDefault)                                                                       \
    ATTRIBUTE(PelxReal, x, X, 0.0, PelxAlways)                                                                         \
    ATTRIBUTE(PelxReal, y, Y, 0.0, PelxAlways)                                                                         \
    ATTRIBUTE(PelxReal, z, Z, 0.0, PelxAlways)                                                                         \
    ATTRIBUTE(TKind, t, T, 1, PelxUnlessDefault)                                                                       \
    ATTRIBUTE(PelxReal, re, Re, 0.0, PelxUnlessDefault)                                                                \
    ATTRIBUTE(PelxReal, tt, Tt, 0.0, PelxUnlessDefault)                                                                \
    ATTRIBUTE(TmKind, tm, Tm, 1, PelxUnlessDefault)                                                                    \
    ATTRIBUTE(PelxBool, cf, Cf, true, PelxUnlessDefault)                                                               \
    ATTRIBUTE(PelxReal, cs, Cs, 0.0, PelxUnlessDefault)                                                                \
    ATTRIBUTE(PelxReal, sc, Sc, 1.0, PelxUnlessDefault)                                                                \
    ATTRIBUTE(PelxInt, ls, Ls, 0, PelxUnlessDefault)

class KVL_APP_SERVICE_EXPORT CpelxMarker : public CxmlElement {
public:
    // Values of getTrackingKind.
    enum ETrackingKind { EPattern = 0, EArea = 1, ENoTracking = 2 };

    // "b" "i" "a" "e" "p" "s" "m" "f" are 1 to 8; other text is 6.
    KVL_PELX_ENUMERATION(K, PelxVocabulary::Marker::KValues, PelxVocabulary::Marker::KOtherValue)
    // "2d" "3d" are 1 and 2; other text is 1.
    KVL_PELX_ENUMERATION(T, PelxVocabulary::Marker::TValues, PelxVocabulary::Marker::TOtherValue)
    // "n" "fw" "bw" "bd" are 1 to 4; other text is 1.
    KVL_PELX_ENUMERATION(Tm, PelxVocabulary::Marker::TmValues, PelxVocabulary::Marker::TmOtherValue)

    CpelxMarker();
    ~CpelxMarker() override;

    bool copyFrom(const CpelxMarker& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    // Stored only while the marker holds neither a pattern nor an area; always
    // appended to the child list.
    CpelxTrackingPattern* addTrackingPattern();
    void removeTrackingPattern();
    CpelxTrackingPattern* getTrackingPattern() { return TrackingPattern; }
    const CpelxTrackingPattern* getTrackingPattern() const { return TrackingPattern; }
    CpelxTrackingArea* addTrackingArea();
    void removeTrackingArea();
    CpelxTrackingArea* getTrackingArea() { return TrackingArea; }
    const CpelxTrackingArea* getTrackingArea() const { return TrackingArea; }
    // EPattern with a pattern, EArea with an area, ENoTracking with neither.
    int getTrackingKind() const;

    KVL_PELX_ATTRIBUTES(CpelxMarker, PelxVocabulary::Marker, CPELX_MARKER_ATTRIBUTES)

protected:
    void detachTypedChild(CxmlElement* child) override;

    CpelxTrackingPattern* TrackingPattern = nullptr;
    CpelxTrackingArea* TrackingArea = nullptr;
};
