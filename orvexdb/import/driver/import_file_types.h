// The format codes of input files and what each band of them means to the import: how
// the file is opened, which reader record takes it and which instrument text registers
// it. The reader records hold the bands; together they cover every code from 0 up.
#pragma once

#include <climits>
#include <cstdint>
#include <string_view>

namespace orvex::import {

struct ReaderRecord;

// Codes that other areas test for; a reader whose code nothing outside its record tests
// keeps it in its record alone.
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

// The ranges of codes whose numbers mean something beyond the reader that takes them.
struct FileTypeRange {
  int32_t first = 0;
  int32_t last = 0;
  bool holds(int32_t code) const { return code >= first && code <= last; }
};

// The column files: the column reader takes every code here that no other record takes,
// so a code here that no reader names is read as a column file.
inline constexpr FileTypeRange kColumnFileCodes{0, 99};
// Preset by the inversion-result commands: the detection never replaces them and the
// import window keeps them when it opens.
inline constexpr FileTypeRange kPresetInversionCodes{100, 107};
// The files of the inversion programs: their readings keep the window set of the
// readings they match.
inline constexpr FileTypeRange kInversionProgramCodes{100, 199};
// The ELREC files, whose codes the ELREC test sets; the window offers the ELREC options
// from 205 to 220.
inline constexpr FileTypeRange kElrecCodes{200, 299};
// Where a new format takes its codes: no detection sets them, and the Geosoft database
// reader takes those that no record names. Every lower code is taken or means one of
// the ranges above.
inline constexpr FileTypeRange kNewFormatCodes{1000, INT32_MAX};

enum class InputOpening { None, Text, Binary };

// The import window's controls that only some formats show.
struct WindowControls {
  bool data_names = false;  // "Data Names", its box and button
  // The ELREC coordinates button and the "Use DAS decode option" controls.
  bool elrec_options = false;
};

// A band of codes one reader takes: how the driver opens such a file and the text the
// file is registered with (the Instrument column of [Survey Data Files]).
struct FileTypeBand {
  int32_t first = 0;
  int32_t last = 0;
  InputOpening opening = InputOpening::None;
  std::string_view instrument;
  // False for files that carry no line name, whose lines the reader makes up from
  // positions: the import asks before it adds such a file to a line of another file.
  bool names_lines = true;
  // The format fixes its units (current in mA, Vp in mV): the data-units dialog is not
  // shown for it, and units chosen in the import window still apply.
  bool fixes_units = false;
  WindowControls window = {};
  // Takes the codes of its range that no other band takes, so that a reader with codes
  // inside the range needs no cut in it.
  bool fills_gaps = false;
};

struct FileTypeRoute {
  const ReaderRecord* reader = nullptr;  // none: the file is refused
  InputOpening opening = InputOpening::None;
  std::string_view instrument;
  bool names_lines = true;
  bool fixes_units = false;
  WindowControls window = {};
};

// The reader record whose band holds the code, with the band's opening and text; a band
// that fills gaps takes the code only when no other band does.
FileTypeRoute file_type_route(int32_t code);

// Codes of kPresetInversionCodes.
bool is_preset_inversion_type(int32_t code);

// Codes of kInversionProgramCodes (observed, predicted and result data).
bool is_inversion_program_type(int32_t code);

}  // namespace orvex::import
