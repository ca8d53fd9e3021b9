#include "CpelxEqualizationFunction.h"

#include "CpelxPairEqualizationFunc.h"

CpelxEqualizationFunction::CpelxEqualizationFunction() : CxmlElement(&PelxVocabulary::EqualizationFunction::Tag) {}

CpelxEqualizationFunction::~CpelxEqualizationFunction() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxEqualizationFunction, CPELX_EQUALIZATION_FUNCTION_CHILDREN)

bool CpelxEqualizationFunction::copyFrom(const CpelxEqualizationFunction& other) {
  copyAttributesFrom(other);
  copyChildrenFrom(other);
  return true;
}

void CpelxEqualizationFunction::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
