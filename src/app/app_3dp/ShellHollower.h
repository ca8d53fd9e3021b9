#pragma once

#include <Mavix/IO/ModelData.h>

#include <QString>
#include <QtGlobal>

namespace Kvl::App3dp {

// What the print job asks of a part's inside.
struct HollowSettings {
    double wallMm = 0.0; // 0: the part stays solid
    bool infill = false; // struts across the cavity, which carry its ceilings
    double unitMm = 1.0; // millimetres per unit of the mesh's points
};

// Hollows a closed part for printing: an inner shell at the wall thickness
// from the outer surface, facing into the cavity, so that the material lies
// between the two shells. The cavity is the level set of the distance to the
// surface, sampled on a grid and taken out by marching tetrahedra (closed and
// manifold by construction), its points then moved onto the exact wall
// distance. With infill the cavity leaves room for a lattice of square struts
// along the three axes, joined to the wall.
class ShellHollower {
public:
    // True with the part changed (or left solid when
    // the wall leaves no room for a cavity); false with the reason when the
    // surface is not closed.
    static bool Hollow(Mavix::IO::QvmTriMesh& mesh, const HollowSettings& settings, QString* why);

    // The lattice for a wall: strut width and spacing of the struts' axes.
    static double StrutWidthMm(double wallMm);
    static double StrutPitchMm(double wallMm);
    // At most the faces the inner shells (and struts) of a part whose longest
    // side is that long get: the hollowing grid bounds them.
    static quint64 MostShellFaces(double longestSideMm, const HollowSettings& settings);
    // Grid points along the longest side at most.
    static constexpr int kMostSamplesPerAxis = 160;
};

} // namespace Kvl::App3dp
