#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"

#include <kvl_app_service_export.h>

// "RULER": a named measuring line.
#define CPELX_RULER_ATTRIBUTES(ATTRIBUTE, INT_LIST) \
  ATTRIBUTE(PelxText, n, N, L"", PelxUnlessDefault)

class KVL_APP_SERVICE_EXPORT CpelxRuler : public CxmlElement {
public:
  CpelxRuler();
  ~CpelxRuler() override;

  bool copyFrom(const CpelxRuler& other);
  bool isDefault() const override;
  void writeAttributes(CxmlFormatter& formatter) const override;

  KVL_PELX_ATTRIBUTES(CpelxRuler, PelxVocabulary::Ruler, CPELX_RULER_ATTRIBUTES)
};
