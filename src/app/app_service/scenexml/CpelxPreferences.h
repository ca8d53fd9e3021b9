#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"

#include <kvl_app_service_export.h>

class CpelxCameraFrame;

// "PREFS": the project's stored settings.
#define CPELX_PREFERENCES_CHILDREN(CHILD_LIST, CHILD_SINGLE) \
  CHILD_LIST(CpelxCameraFrame, CameraFrame)

class KVL_APP_SERVICE_EXPORT CpelxPreferences : public CxmlElement {
public:
  CpelxPreferences();
  ~CpelxPreferences() override;

  bool copyFrom(const CpelxPreferences& other);
  bool isDefault() const override;
  void writeAttributes(CxmlFormatter& formatter) const override;

  KVL_PELX_CHILDREN(CpelxPreferences, CPELX_PREFERENCES_CHILDREN)
};
