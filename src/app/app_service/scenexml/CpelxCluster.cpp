/*
 * Defines the cluster's members from the header's tables, and includes both child headers because
 * the class header only forward-declares those types.
 */
#include "CpelxCluster.h"

#include "CpelxBoundingBox.h"
#include "CpelxXref.h"

CpelxCluster::CpelxCluster() : CxmlElement(&PelxVocabulary::Cluster::Tag) {}

CpelxCluster::~CpelxCluster() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxCluster, CPELX_CLUSTER_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxCluster)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxCluster)
