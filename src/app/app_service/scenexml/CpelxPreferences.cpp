#include "CpelxPreferences.h"

#include "CpelxBinaryObject.h"
#include "CpelxBooleanValue.h"
#include "CpelxCameraFrame.h"
#include "CpelxColorValue.h"
#include "CpelxIntegerValue.h"
#include "CpelxRealValue.h"
#include "CpelxStringValue.h"

CpelxPreferences::CpelxPreferences() : CxmlElement(&PelxVocabulary::Preferences::Tag) {}

CpelxPreferences::~CpelxPreferences() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxPreferences, CPELX_PREFERENCES_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxPreferences)

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxPreferences::isDefault() const
{
    return false;
}

// No attributes of its own.
KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxPreferences)
