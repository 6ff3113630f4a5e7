// The options with which the EM inversion results of a line are written, and the
// reader of the EM output definitions file (".elo") that keeps them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orvex::eminv {

struct EMOutputDefinitions {
  std::string OutputFile;
  std::string LineName;
  // 1: the layers are written as uniform samples of the cell sizes.
  int32_t UniformSamples = 0;
  float ZCellSize = 0;
  float XCellSize = 0;
  float MaxDepth = 0;
  // True "Draped from DTM", false "Fixed below DTM".
  bool DrapedFromDTM = false;
  // 0: no limit.
  float MaxBasementThickness = 0;
  float MaxError = 0;
  bool MakeGrids = false;
  bool NNGrids = false;
  bool MinCurvatureGrids = false;
  bool CoordinateGrids = false;
  bool StationGrids = false;
  bool ResistivityGrids = false;
  // ConductivityGrids, ConductivityInMilliSiemens.
  std::array<bool, 2> Conductivity{};
  bool LogResistivityGrids = false;
  bool SquareCells = false;

  bool& ConductivityGrids() { return Conductivity[0]; }
  bool& ConductivityInMilliSiemens() { return Conductivity[1]; }
};

// The first line of the file, compared exactly.
inline constexpr const char* emlayer_output_header = "EMLayer Output definitions";

// Reads the file into the program-wide record; status 0 when read. A file that cannot
// be opened, that does not start with the header, whose line 3 is not a number, that
// ends before line 14, or whose z cell, maximum depth or (with grids asked for) x cell
// is not above 0 shows "The file does not appear to have the correct format" and gives
// status -1 with no field changed. OutputFile, LineName and MakeGrids are left alone.
void read_emlayer_output_definitions(const std::string& path, int32_t& status);

// The batch command's form: also sets MakeGrids when either kind of grid is asked for.
void read_emlayer_output_definitions_for_batch(const std::string& path, bool& grid_images,
                                               int32_t& status);

}  // namespace orvex::eminv
