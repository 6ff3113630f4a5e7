// One line pair of the UBC DAVO2Z export as its file steps see it: the folder and the
// names its files are made from, the chosen DAVO2Z version and data choice, and what
// the earlier steps of the line left (topography, mesh size, weighting files).
#pragma once

#include "export/twod/twod_export_state.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace orvex::output {

// The items of the DAVO2Z version list.
enum class Davo2zVersion : int32_t { V2 = 0, V3 = 1, V5 = 2 };

// The lateral weighting files of the line: entry 0 resistivity, 1 chargeability.
struct Davo2zWeightingFiles {
  std::array<bool, 2> written{};
  std::array<std::string, 2> name;  // the file's name, without its folder
};

struct Davo2zLine {
  std::filesystem::path folder;  // where every file of the line goes
  // The pair's base file name and the receiver line's file form, both safe as names
  // of files in the folder.
  std::string base;
  std::string rx_form;
  Davo2zVersion version = Davo2zVersion::V3;
  bool resistivity_only = false;
  int32_t survey_type = 0;      // the press's array type
  int32_t move_electrodes = 0;  // the run's "Move Electrodes"
  // The line's "_topo.dat" was written (elevations in use and not all equal).
  bool topography = false;
  // The mesh's node counts along x and z; the mesh has (nx - 1) by (nz - 1) cells.
  int32_t nx = 0, nz = 0;
  Davo2zWeightingFiles weighting;
  // Some taken reading of the line has a transmitter dipole (its C1 and C2 differ).
  bool tx_dipoles = false;
  bool ignore_fixed_electrodes = false;  // the press's "Ignore Fixed Electrode coords"
  // The line's electrodes and mesh, which the weights of a line with electrodes read.
  const TwoDLineGeometry* geometry = nullptr;
  // The line's records and sorted electrodes, which its observations and weights read.
  const OutputSelectionState* records = nullptr;

  // The line's file of that suffix ("_vp.obs") in its folder.
  std::filesystem::path file(const std::string& suffix) const { return folder / (base + suffix); }
};

// The DAVO2Z version chosen for the run (Version 3.0 for an index outside the list).
Davo2zVersion davo2z_version(int32_t index);

}  // namespace orvex::output
