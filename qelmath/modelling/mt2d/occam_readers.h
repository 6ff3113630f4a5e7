// Readers of the Occam 2-D MT files into the shared MT storage. Each returns 0 or a
// negative status (OccamStatus; the startup reader gives a positive system error number
// when its file cannot be opened) and closes its files on every path. Storage filled
// before a failure keeps its new contents.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "modelling/mt2d/mt_storage.h"

namespace qel::mt2d {

struct StartupFile {
  std::string format, description, model_file, data_file;  // 80 characters each
  int32_t int1 = 0;                                        // line 6
  float real2 = 0;                                         // line 7
  int32_t int3 = 0;                                        // line 8
  int32_t int5 = 0;                                        // line 10
  float real6 = 0, real7 = 0, real8 = 0;                   // lines 11 to 13
  int32_t int9 = 0;                                        // line 14
};

// Fills NP and PARAM.
int32_t read_startup(const std::filesystem::path& path, StartupFile& startup);
// Fills the data items, MTMODE and NDATA = NDBLK.
int32_t read_mt2d_data(const std::filesystem::path& path);
// Reads the model file, its mesh and the optional static-shift and prejudice files, then
// sets up the parameters, station nodes and static-shift constraint data. When inputs is
// given, the paths of the mesh and any static-shift and prejudice files read are added.
int32_t read_mt2d_model(const std::filesystem::path& path,
                        std::vector<std::filesystem::path>* inputs = nullptr);

// What the model reader keeps for the set-up beside the shared storage.
struct ModelLayout {
  std::array<std::array<int32_t, kMaxBlocks + 1>, kMaxLayers + 1> width{};  // as read
  std::array<int32_t, kMaxLayers + 1> rows{};
  std::array<int32_t, 4> exception{};  // layer, block, layer, block
  // The mesh's code characters, [row][triangle][column].
  std::array<std::array<std::array<char, kMaxNodeY + 1>, 5>, kMaxMeshNodeZ + 1> codes{};
};

// The resistivity index of a mesh code character: "0"-"9" are 0-9, letters from 10 ("A")
// upward, "?" the free mark kFreeCode.
int32_t code_value(char c);

}  // namespace qel::mt2d
