/*
 * Supplies the panorama's out-of-line bodies from its header's attribute table.
 */
#include "CpelxPanorama.h"

CpelxPanorama::CpelxPanorama() : CxmlElement(&PelxVocabulary::Panorama::Tag) {}

CpelxPanorama::~CpelxPanorama() = default;

KVL_PELX_DEFINE_COPY(CpelxPanorama)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxPanorama)
