// The work files a transform run keeps for later runs on the same grid: the padded grid
// and the forward transform. Each carries, in the blank label field of its header, an
// identity record of the input it was made from (name, size and time of the file) and
// of how it was made, so a changed input of the same geometry is never served from a
// stale file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/byte_file.h"
#include "gridio/geosoft_grid.h"

namespace qel::transforms {

// What a reuse file was made from.
struct ReuseIdentity {
  uint64_t input_hash = 0;  // of the input's canonical path, size and modification time
  bool tapered = false;     // the padded grid was tapered (transform mode 1)
  // The transform array around the padded grid held the average (extension mode 2)
  // rather than 0.
  bool average_outside = false;
};

// The identity of the input file named `input`, made in `transform_mode`.
ReuseIdentity reuse_identity(const std::string& input, int32_t transform_mode,
                             int32_t extension_mode);

// The 48-byte record at byte 77 of the header, and writing it into a file.
std::array<char, 48> identity_record(const ReuseIdentity& id, char kind);
bool write_identity(const std::string& path, const ReuseIdentity& id, char kind);
bool has_identity(const std::string& path, const ReuseIdentity& id, char kind);

constexpr char kPaddedKind = 'P';
constexpr char kFftKind = 'F';

class TransformLog;

// What the padded-grid check compares.
struct PaddedExpectation {
  int32_t nxp = 0, nyp = 0, sense = 1;
  double dx = 0, dy = 0;
  double x_west = 0, y_south = 0;  // of the padded grid
  int32_t extension_mode = 0;
  ReuseIdentity identity;
};

// The padded-grid reuse check with its log lines; a rejected file is deleted.
bool padded_grid_reusable(const std::string& path, const PaddedExpectation& e, TransformLog& log);

// The transform file: the interleaved coefficients of an nn1 x nn2 transform after a
// 512-byte header of 2*nn1 columns by nn2 rows, sense -2, cells dx/2 by dy.
struct FftFileGeometry {
  int32_t nn1 = 0, nn2 = 0;
  double dx = 0, dy = 0;
  double x0 = 0, y0 = 0;  // x0 - Ox*dx and y0 - Oy*dy
};

// The header of a transform file, and a spectrum written with it into an open file.
geosoft::Header fft_file_header(const FftFileGeometry& g);
bool write_spectrum(ByteFile& file, const FftFileGeometry& g, const float* coefficients);

// Writes the header, the identity record and the coefficients. False, with no file
// left, when it cannot be written whole.
bool write_fft_file(const std::string& path, const FftFileGeometry& g, const ReuseIdentity& id,
                    const float* coefficients);

// The transform-file check with its log lines; a rejected file is deleted.
bool fft_file_reusable(const std::string& path, const FftFileGeometry& g, const ReuseIdentity& id,
                       TransformLog& log);

// Reads the 2*nn1*nn2 coefficients from byte 513.
bool read_fft_file(const std::string& path, const FftFileGeometry& g, float* coefficients);

}  // namespace qel::transforms
