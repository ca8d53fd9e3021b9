#pragma once

#include <Mavix/IO/Formats.h>
#include <Mavix/IO/ModelData.h>

#include <string>
#include <string_view>

namespace Mavix::IO::Formats {

// The length unit a file's numbers are given in. Scene lengths are
// millimetres; a file written for a model in another unit holds its numbers
// in that unit and says so in one line near its top ("length_unit in"), so
// that it reads back in the right size. Millimetres go without the line.

// The statement for the options' unit, begun with `lead` ("# " or
// "comment "), one line; without its line break for the first line of an
// STL. Empty for millimetres.
std::string unitStatement(const WriteOptions& options, const char* lead, bool endLine = true);

// The copy of `in` whose points are in the options' unit, for the writers.
ModelData inFileUnit(const ModelData& in, const WriteOptions& options);

// The unit the options' points go out in: theirs when the statements have a
// name for it, else millimetres.
Ostrel::Veridane::Common::UnitType fileUnitOf(const WriteOptions& options);

// An FBX file states its unit as the centimetres one of its numbers stands
// for (its UnitScaleFactor), which the exporter always writes as 1: made the
// options' unit here, in place, the numbers having gone out in that unit.
// False when the file holds no such setting.
bool stateFbxUnit(std::string& bytes, const WriteOptions& options);

// The exporter states Y up whatever the geometry is in: the file's up and
// front (the model's, as the file holds them, the same the OBJ and PLY
// statements give) are stated here, in place, so that a reader turns it the
// right way. A frame off the file's axes states Y up for geometry turned Y up
// and Z up otherwise. False when the file holds the axis settings not as that
// exporter writes them.
bool stateFbxAxes(std::string& bytes, const WriteOptions& options, const Objects::Vector3<float>& up,
                  const Objects::Vector3<float>& front);

// The unit the head of a file of the format states: true with it, false
// when there is no statement or (with the reason) it names no known unit.
bool readStatedUnit(std::string_view head, EMeshFormat format, Ostrel::Veridane::Common::UnitType& unit,
                    std::string& problem);

} // namespace Mavix::IO::Formats
