// The result files of the two resistivity and IP inversion programs, Res2dinv (".inv"
// of a 2-D inversion) and Res3dinv (3-D): the header, the measured data repeated from
// the data file and the calculated (model) values per datum, decoded into one table.
#pragma once

#include "db/null_values.h"

#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::import {

enum class InversionProgram { Res2dinv, Res3dinv };

struct InversionResultHeader {
  int32_t ArrayCode = 0;     // 11: the general array
  int32_t SubArrayType = 0;  // selects the electrode layout of the data lines
  bool MeasuresResistance = false;
  bool SubsurfaceElectrodes = false;  // Res3dinv: every electrode has a Z
  bool IpPresent = false;
  bool ErrorsPresent = false;  // Res2dinv: every data line carries error estimates
  int32_t DatumCount = 0;
  int32_t NullIpCount = 0;  // data whose measured IP is exactly 999
};

inline constexpr double kInversionMissing = -999;  // a value the file did not give
inline constexpr double kInversionNullIp = 999;    // the file's mark of a datum without IP

// One datum; electrodes 0..3 in file order (C1, C2, P1, P2; with three C1, P1, P2; with
// two C1, P1).
struct InversionResultDatum {
  int32_t NumElectrodes = 0;
  int32_t SurveyType = 0;  // 0: derived from NumElectrodes
  std::array<double, 4> X{};
  std::array<double, 4> Y{};
  // Res3dinv with subsurface electrodes: the Z; Res2dinv: the second coordinate given.
  std::array<double, 4> Z{db::kNullCoord, db::kNullCoord, db::kNullCoord, db::kNullCoord};
  double Value = kInversionMissing;
  double ValueError = kInversionMissing;
  double ValueModel = kInversionMissing;
  double Ip = kInversionMissing;
  double IpError = kInversionMissing;
  double IpModel = kInversionMissing;
  // Res2dinv: the electrode count the data line gave, which the calculated block repeats.
  int32_t FileElectrodeCount = 0;
  // The line of the file the datum stands on, to name it by.
  int64_t FileLine = 0;
};

struct InversionResult {
  InversionResultHeader header;
  std::vector<InversionResultDatum> data;
};

// How fixed electrodes at infinity are dropped from 4-electrode data (the import
// options of that name).
struct FixedElectrodes {
  bool tx_infinite = false;
  int32_t fixed_tx_electrode = 0;  // 0 C2 fixed, 1 C1 fixed
  bool rx_infinite = false;
  int32_t fixed_rx_electrode = 0;  // 0 P2 fixed, 1 P1 fixed
};

// The file is not a result file this reader can take; what() is the message to show.
class InversionFileRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A datum or block that cannot be decoded; what() says which and why.
class InversionDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decodes the file from its first byte. The question is asked only for a Res3dinv
// result with null-IP data; when it answers false the call returns false (the table
// then holds the data lines, without calculated values). Refusals and decoding errors
// throw the two exceptions above.
using NullIpQuestion = std::function<bool()>;
bool decode_inversion_result(std::istream& file, InversionProgram program,
                             const FixedElectrodes& fixed, const NullIpQuestion& go_on_with_null_ip,
                             InversionResult& result);

// The one line the listing shows for a datum, without its line end.
std::string inversion_listing_line(const InversionResultDatum& datum, bool ip_present,
                                   bool swap_xy);

}  // namespace orvex::import
