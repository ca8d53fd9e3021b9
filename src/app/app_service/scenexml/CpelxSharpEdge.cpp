/*
 * Builds the element on its tag and expands its copy and attribute writer.
 */
#include "CpelxSharpEdge.h"

CpelxSharpEdge::CpelxSharpEdge() : CxmlElement(&PelxVocabulary::SharpEdge::Tag) {}

CpelxSharpEdge::~CpelxSharpEdge() = default;

KVL_PELX_DEFINE_COPY(CpelxSharpEdge)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxSharpEdge)

bool CpelxSharpEdge::isDefault() const
{
    // An empty edge is kept while it carries unknown content.
    return attributesAtDefaults() && holdsNothingUnknown();
}
