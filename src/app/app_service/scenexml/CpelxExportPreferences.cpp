/*
 * Defines the members of the settings block from the header's tables. The child headers are
 * included here because the class header only forward-declares those types, which keeps them out
 * of the files that include it.
 */
#include "CpelxExportPreferences.h"

#include "CpelxBinaryObject.h"
#include "CpelxBooleanValue.h"
#include "CpelxCameraFrame.h"
#include "CpelxColorValue.h"
#include "CpelxGis.h"
#include "CpelxIntegerValue.h"
#include "CpelxRealValue.h"
#include "CpelxStringValue.h"
#include "CpelxTransform.h"

CpelxExportPreferences::CpelxExportPreferences() : CxmlElement(&PelxVocabulary::ExportPreferences::Tag) {}

CpelxExportPreferences::~CpelxExportPreferences() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxExportPreferences, CPELX_EXPORT_PREFERENCES_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxExportPreferences)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxExportPreferences)
