#include "CpelxPairEqualizationFunc.h"

#include "CpelxLookupTable.h"

CpelxPairEqualizationFunc::CpelxPairEqualizationFunc() : CxmlElement(&PelxVocabulary::PairEqualizationFunc::Tag) {}

CpelxPairEqualizationFunc::~CpelxPairEqualizationFunc() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxPairEqualizationFunc, CPELX_PAIREQUALIZATIONFUNC_CHILDREN)

bool CpelxPairEqualizationFunc::copyFrom(const CpelxPairEqualizationFunc& other) {
  copyAttributesFrom(other);
  copyChildrenFrom(other);
  return true;
}

void CpelxPairEqualizationFunc::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
