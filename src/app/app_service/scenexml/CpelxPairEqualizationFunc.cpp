/*
 * Generates the bodies for the pair equalisation, including the lookup table class that its child
 * list is made of.
 */
#include "CpelxPairEqualizationFunc.h"

#include "CpelxLookupTable.h"

CpelxPairEqualizationFunc::CpelxPairEqualizationFunc() : CxmlElement(&PelxVocabulary::PairEqualizationFunc::Tag) {}

CpelxPairEqualizationFunc::~CpelxPairEqualizationFunc() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxPairEqualizationFunc, CPELX_PAIREQUALIZATIONFUNC_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxPairEqualizationFunc)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxPairEqualizationFunc)
