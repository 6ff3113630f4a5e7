// The result of one MT response run: an Occam data file whose data lines carry the model
// response and Z-score beside each observed datum, and two AMTAVG-style listings named
// from it, an "mde" header file and an "avg" table of model and observed TM resistivity
// and phase by station and frequency.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "modelling/mt2d/mt_storage.h"

namespace qel::mt2d {

// The response file name without its last three characters (all of them when shorter),
// then ext.
std::string listing_name(std::string_view response_name, std::string_view ext);

// The response file, then "mde", then "avg" names of a run.
std::array<std::filesystem::path, 3> output_names(std::string_view response_name);

// RMS of the Z-scores over the NDATA data; 0 without data.
float response_misfit(const MtStorage& s);

// Replaces the three files (an existing file of each name is deleted first) and sets
// misfit. Returns 0; kResponseFileWrite, kMdeFileWrite or kAvgFileWrite for the first
// file that could not be written in full (the others are still written); else
// kResponseNotFinite when a response, a Z-score or the misfit is not finite.
int32_t write_mt2d_response(const MtStorage& s, std::string_view response_name,
                            std::string_view startup_name, float& misfit);

}  // namespace qel::mt2d
