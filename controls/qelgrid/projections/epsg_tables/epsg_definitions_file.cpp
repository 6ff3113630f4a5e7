#include "qelgrid/projections/epsg_tables/epsg_definitions_file.h"

#include "qelgrid/projections/epsg_tables/epsg_record_layout.h"

#include "base/byte_order.h"
#include "base/code_page.h"
#include "base/replace_file.h"
#include "prompt/prompt.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

namespace qelgrid::projections {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSaveError = "An error occurred while saving the EPSG definitions : ";
constexpr const char* kReadError = "An error occurred while reading the EPSG definitions at stage ";

// Stages of the read, as the message numbers them.
constexpr int kStageDatumIndex = 10;
constexpr int kStageSystemsByDatum = 11;

class EpsgFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Appends fields little-endian; texts go out in Windows-1252 after an Int16 count.
class EpsgFieldWriter {
 public:
  void i16(const int16_t& v) { out_.u16(static_cast<uint16_t>(v)); }
  void i32(const int32_t& v) { out_.u32(static_cast<uint32_t>(v)); }
  void f64(const double& v) { out_.f64(v); }
  void text(const std::string& v) {
    const std::string bytes = kestrine::base::cp1252_from_utf8(v);
    // The count word is signed: a longer text cannot be stored without being misread.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
      throw EpsgFileError("a text of " + std::to_string(bytes.size()) +
                          " bytes is longer than the file can hold");
    out_.u16(static_cast<uint16_t>(bytes.size()));
    for (char c : bytes) out_.u8(static_cast<uint8_t>(c));
  }
  std::string bytes() const {
    const auto& b = out_.bytes();
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
  }

 private:
  kestrine::base::LittleEndianBytes out_;
};

// visit_fields takes its records by non-const reference; the writer only reads them.
template <typename Record>
void write_record(const Record& r, EpsgFieldWriter& w) {
  visit_fields(const_cast<Record&>(r), w);
}

// Reads fields from the file, every read checked against the bytes left.
class EpsgFieldReader {
 public:
  EpsgFieldReader(std::ifstream& in, int64_t size) : in_(in), left_(size) {}

  int64_t left() const { return left_; }
  void i16(int16_t& v) { v = load<int16_t>(); }
  void i32(int32_t& v) { v = load<int32_t>(); }
  void f64(double& v) { v = load<double>(); }
  void text(std::string& v) {
    const int16_t n = load<int16_t>();
    if (n < 0) throw EpsgFileError("a text length of " + std::to_string(n) + " is not possible");
    std::string bytes(static_cast<size_t>(n), '\0');
    take(bytes.data(), n);
    v = kestrine::base::utf8_from_cp1252(bytes);
  }

 private:
  template <typename T>
  T load() {
    char b[sizeof(T)];
    take(b, sizeof(T));
    return kestrine::base::load_little_endian<T>(b);
  }
  void take(char* to, int64_t n) {
    if (n > left_) throw EpsgFileError("Input past end of file");
    if (n > 0 && !in_.read(to, static_cast<std::streamsize>(n)))
      throw EpsgFileError("the file could not be read");
    left_ -= n;
  }

  std::ifstream& in_;
  int64_t left_;
};

// A count of N stands for N + 1 records of at least record_bytes each; refuse it before
// anything is sized by it.
void check_count(int32_t count, int64_t record_bytes, const EpsgFieldReader& r) {
  if (count < 0) throw EpsgFileError("a count of " + std::to_string(count) + " is not possible");
  if ((static_cast<int64_t>(count) + 1) * record_bytes > r.left())
    throw EpsgFileError("a count of " + std::to_string(count) +
                        " needs more bytes than the file holds");
}

// A count N and the N + 1 records at slots 0 to N.
template <typename Record>
void read_counted(int32_t& count, std::vector<Record>& records, EpsgFieldReader& r) {
  int32_t stored = 0;
  r.i32(stored);
  check_count(stored, fixed_record_bytes<Record>(), r);
  count = stored;
  records.assign(static_cast<size_t>(stored) + 1, Record{});
  for (Record& record : records) visit_fields(record, r);
}

template <typename Record>
bool table_is_whole(const EpsgTable<Record>& t) {
  return t.count >= 0 && t.records.size() == static_cast<size_t>(t.count) + 1;
}

bool position_in(int32_t position, int32_t count) { return position >= 0 && position <= count; }

// Index rows and slots name positions in other tables; one outside them would send a
// caller past the end of a table.
void check_datum_index(const EpsgDefinitionTables& t) {
  const int64_t systems = t.projected_crss.count;
  for (const DatumCrsRow& row : t.datum_crs_index) {
    // Slots first to last of crs_by_datum; first + filled - 1 is the last one placed.
    const int64_t slots =
        row.first <= row.last ? static_cast<int64_t>(row.last) - row.first + 1 : 0;
    const bool slots_inside = slots == 0 || (row.first >= 0 && row.last <= systems);
    if (!position_in(row.datum, t.datums.count) || !slots_inside || row.filled < 0 ||
        row.filled > slots)
      throw EpsgFileError("the datum index names a position outside the tables");
  }
}

// Records name positions in the tables read before theirs (0: none); one outside them
// would send the dialogs past the end of a table.
void check_positions(const EpsgDefinitionTables& t, const EpsgTable<EpsgEllipsoid>& table) {
  for (const EpsgEllipsoid& e : table.records)
    if (!position_in(e.length_unit, t.length_units.count))
      throw EpsgFileError("an ellipsoid names a position outside the tables");
}
void check_positions(const EpsgDefinitionTables& t, const EpsgTable<EpsgDatum>& table) {
  for (const EpsgDatum& d : table.records)
    if (!position_in(d.ellipsoid, t.ellipsoids.count) ||
        !position_in(d.prime_meridian, t.prime_meridians.count))
      throw EpsgFileError("a datum names a position outside the tables");
}
void check_positions(const EpsgDefinitionTables& t, const EpsgTable<EpsgProjectedCrs>& table) {
  for (const EpsgProjectedCrs& s : table.records)
    if (!position_in(s.datum, t.datums.count) || !position_in(s.usage, t.usages.count) ||
        !position_in(s.extent, t.extents.count) ||
        !position_in(s.length_unit, t.length_units.count))
      throw EpsgFileError("a projected system names a position outside the tables");
}
template <typename Record>
void check_positions(const EpsgDefinitionTables&, const EpsgTable<Record>&) {}

// A datum's row of the datum index, read after the datums.
void check_datum_rows(const EpsgDefinitionTables& t) {
  for (const EpsgDatum& d : t.datums.records)
    if (!position_in(d.index_row, t.datum_index_rows))
      throw EpsgFileError("a datum names a row outside the datum index");
}

void check_systems_by_datum(const EpsgDefinitionTables& t) {
  for (int32_t slot : t.crs_by_datum)
    if (!position_in(slot, t.projected_crss.count))
      throw EpsgFileError("a system by datum names a position outside the tables");
}

std::string file_error_text(const fs::path& path, const char* what) {
  const int e = errno;
  std::string text = std::string(what) + " " + path.string();
  if (e != 0) text += ": " + std::generic_category().message(e);
  return text;
}

}  // namespace

std::string epsg_definitions_bytes(const EpsgDefinitionTables& t) {
  bool whole = true;
  for_each_table(t, [&](const auto& table) { whole = whole && table_is_whole(table); });
  if (!whole || t.datum_index_rows < 0 ||
      t.datum_crs_index.size() != static_cast<size_t>(t.datum_index_rows) + 1 ||
      t.crs_by_datum.size() != static_cast<size_t>(t.projected_crss.count) + 1)
    throw std::invalid_argument("the tables do not hold the records their counts give");
  EpsgFieldWriter w;
  for_each_table(t, [&](const auto& table) {
    w.i32(table.count);
    for (const auto& record : table.records) write_record(record, w);
  });
  w.i32(t.datum_index_rows);
  for (const DatumCrsRow& row : t.datum_crs_index) write_record(row, w);
  for (int32_t slot : t.crs_by_datum) w.i32(slot);
  return w.bytes();
}

void write_epsg_definitions(const EpsgDefinitionTables& t, const fs::path& path, int32_t& status) {
  if (t.projected_crss.count <= 0 || t.datum_index_rows <= 0) {
    status = -1;
    return;
  }
  try {
    const std::string bytes = epsg_definitions_bytes(t);
    errno = 0;
    if (!kestrine::base::replace_file_contents(path, bytes))
      throw EpsgFileError(file_error_text(path, "could not write"));
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(std::string(kSaveError) + e.what());
    status = -1;
  }
}

void write_epsg_definitions(const fs::path& path, int32_t& status) {
  write_epsg_definitions(epsg_definitions(), path, status);
}

void read_epsg_definitions(EpsgDefinitionTables& t, const fs::path& path, int32_t& status) {
  int stage = 0;
  try {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) throw EpsgFileError("File not found: " + path.string());
    const auto size = fs::file_size(path, ec);
    if (ec) throw EpsgFileError(ec.message());
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EpsgFileError(file_error_text(path, "could not open"));
    EpsgFieldReader r(in, static_cast<int64_t>(size));

    for_each_table(t, [&](auto& table) {
      ++stage;
      read_counted(table.count, table.records, r);
      check_positions(t, table);
    });

    stage = kStageDatumIndex;
    read_counted(t.datum_index_rows, t.datum_crs_index, r);
    check_datum_index(t);
    check_datum_rows(t);

    stage = kStageSystemsByDatum;
    const int32_t systems = t.projected_crss.count;
    check_count(systems, sizeof(int32_t), r);
    t.crs_by_datum.assign(static_cast<size_t>(systems) + 1, 0);
    for (int32_t& slot : t.crs_by_datum) r.i32(slot);
    check_systems_by_datum(t);
    // Bytes after the last slot (the tail of a file written over by an older program)
    // are not part of the definitions.
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(std::string(kReadError) + std::to_string(stage) + " : " +
                                  e.what());
    status = -1;
    return;
  }
  build_projected_system_codes(t);
  status = 0;
}

void read_epsg_definitions(const fs::path& path, int32_t& status) {
  read_epsg_definitions(epsg_definitions(), path, status);
}

void build_projected_system_codes(EpsgDefinitionTables& t) {
  t.projected_system_codes.clear();
  for (int32_t i = 1; i <= t.projected_crss.count; ++i)
    t.projected_system_codes.emplace_back(
        t.projected_crss.records[static_cast<size_t>(i)].coord_ref_sys_code, i);
}

}  // namespace qelgrid::projections
