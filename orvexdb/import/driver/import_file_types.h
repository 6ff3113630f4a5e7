// The format codes of input files and what each range of them means to the import: how
// the file is opened, which reader takes it and which instrument text registers it.
// Every code is covered, so the dispatch on a code is total.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvex::import {

// Codes that the detection, the ELREC test and the inversion-result commands set.
inline constexpr int32_t kFileTypeUnknown = -1;
inline constexpr int32_t kFileTypeEmpty = 0;
inline constexpr int32_t kFileTypePlainColumns = 1;
inline constexpr int32_t kFileTypeHeaderedColumns = 2;
inline constexpr int32_t kFileTypeScintrexIpr12 = 3;
inline constexpr int32_t kFileTypeKeywordColumns = 4;
inline constexpr int32_t kFileTypeZongeRaw = 5;
inline constexpr int32_t kFileTypeScintrexIp2 = 6;
inline constexpr int32_t kFileTypeGeoterrex = 7;
inline constexpr int32_t kFileTypeZongeAvg = 8;
inline constexpr int32_t kFileTypeEsf = 9;
inline constexpr int32_t kFileTypeUbc2dObserved = 100;
inline constexpr int32_t kFileTypeUbc2dPredicted = 101;
inline constexpr int32_t kFileTypeUbc3dObserved = 103;
inline constexpr int32_t kFileTypeUbc3dPredicted = 104;
inline constexpr int32_t kFileTypeRes2dinv = 106;
inline constexpr int32_t kFileTypeRes3dinv = 107;
inline constexpr int32_t kFileTypeGeosoftDatabase = 300;

// The readers a code leads to.
enum class ReaderRoute {
  None,  // not recognised: the file is refused
  ColumnFile,
  Scintrex,
  Zonge,
  Geoterrex,
  ZongeAvg,
  InversionResults,
  UbcData,
  Elrec,
  GeosoftDatabase,
};

enum class InputOpening { None, Text, Binary };

struct FileTypeRoute {
  ReaderRoute reader = ReaderRoute::None;
  InputOpening opening = InputOpening::None;
  std::string_view instrument;  // the Instrument text of [Survey Data Files]
};

FileTypeRoute file_type_route(int32_t code);

// Codes 100 to 107, which the inversion-result commands preset and no detection
// replaces.
bool is_preset_inversion_type(int32_t code);

}  // namespace orvex::import
