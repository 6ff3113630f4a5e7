// One record per reader family: what the import knows of a format is held here, so that
// the detection, the driver and the tests read one place. The records stand in one
// ordered table (reader_table.h).
#pragma once

#include "import/driver/file_sample.h"
#include "import/driver/import_file_types.h"
#include "import/driver/reader_call.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::import {

// The data type a format fixes; the import window's choice stands otherwise.
enum class DataTypeFix { Unchanged, TimeDomain, FrequencyDomain };

// An extension that decides the format by the name alone, before any content is read.
// `confirm`, when given, must accept the file too (a Geosoft database must open; it may
// cut the path at a NUL); a refusal makes the file unknown.
struct NamedExtension {
  std::string_view extension;  // upper case, without the dot
  int32_t code = kFileTypeUnknown;
  DataTypeFix data_type = DataTypeFix::Unchanged;
  std::function<bool(std::string& path)> confirm;
};

// The stages of the content detection, in the order they decide.
enum class ProbeStage : int32_t {
  WholeFile,          // a test of the whole file before its lines are looked at
  EmptyFile,          // no line follows the first non-blank one
  FirstLine,          // the tests of the first non-blank line, by their order
  FollowingLine,      // the tests of the eight lines after it, line by line
  NumberedFirstLine,  // a first line that is a number, when no following line decided
  PlainLines,         // eight following lines that no test claimed
};

// Where a test stands in the detection: tests of different readers interleave, so each
// says its place and the earliest claim wins.
struct ProbeRank {
  ProbeStage stage = ProbeStage::PlainLines;
  int32_t line = 0;  // the following line the test looked at, from 1
  // The test's place among the tests of its stage or line: probe_place() of its name,
  // which its record's probe_places give.
  int32_t order = 0;
  auto operator<=>(const ProbeRank&) const = default;
};

// A claim on a file. The code may be -1 (a format that is recognised but broken). The
// data type and window values are applied only when the claim wins.
struct ProbeMatch {
  int32_t code = kFileTypeUnknown;
  ProbeRank rank;
  DataTypeFix data_type = DataTypeFix::Unchanged;
  std::optional<int32_t> window_range_last = std::nullopt;  // window range 1..n
  std::optional<int32_t> window_count = std::nullopt;       // NumWindows of the current set
};

// A first-line or following-line test of a record and its place among those of every
// record: where two tests claim a file at one line, the lower place wins. The places
// are spaced so that a new test can stand between two; no two tests share one.
struct ProbePlace {
  std::string_view test;
  int32_t place = 0;
};

using ContentProbe = std::function<std::optional<ProbeMatch>(const FileSample& sample)>;

// The file dialogs a record's filter entries stand in.
enum class FilterDialog {
  Import,             // "Import Data" and the import window's file list
  InversionCommands,  // the inversion-result commands ask for their own files
};

struct ReaderRecord {
  std::string_view code;  // unique key of the record
  std::string_view name;  // the name users see
  // Pairs of a description and its patterns, joined by "|".
  std::string_view file_filter;
  FilterDialog filter_dialog = FilterDialog::Import;
  // The codes the record takes; a new format's come from kNewFormatCodes.
  std::vector<FileTypeBand> file_types;
  std::vector<NamedExtension> extensions;
  // Extensions (upper case, without the dot) that only this reader's files carry: a file
  // so named whose content another reader takes, and fails on, is named as not being
  // one of this reader's files.
  std::vector<std::string_view> own_extensions = {};
  std::vector<ProbePlace> probe_places = {};  // the tests `identify` names
  ContentProbe identify;  // none: known only by its extension or a command's preset code
  ReaderFunction read;
};

}  // namespace orvex::import
