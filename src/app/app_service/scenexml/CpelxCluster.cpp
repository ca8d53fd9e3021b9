#include "CpelxCluster.h"

#include "CpelxBoundingBox.h"
#include "CpelxXref.h"

CpelxCluster::CpelxCluster() : CxmlElement(&PelxVocabulary::Cluster::Tag) {}

CpelxCluster::~CpelxCluster() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxCluster, CPELX_CLUSTER_CHILDREN)

bool CpelxCluster::copyFrom(const CpelxCluster& other) {
  copyAttributesFrom(other);
  copyChildrenFrom(other);
  return true;
}

void CpelxCluster::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
