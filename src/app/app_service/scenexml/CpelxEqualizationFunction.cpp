/*
 * Defines the equalisation element's members from the header's tables, and includes
 * CpelxPairEqualizationFunc.h because the class header only forward-declares that child type.
 */
#include "CpelxEqualizationFunction.h"

#include "CpelxPairEqualizationFunc.h"

CpelxEqualizationFunction::CpelxEqualizationFunction() : CxmlElement(&PelxVocabulary::EqualizationFunction::Tag) {}

CpelxEqualizationFunction::~CpelxEqualizationFunction() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxEqualizationFunction, CPELX_EQUALIZATION_FUNCTION_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxEqualizationFunction)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxEqualizationFunction)
