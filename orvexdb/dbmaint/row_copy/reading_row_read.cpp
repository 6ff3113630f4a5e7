// The read half of the reading row copy.
#include "dbmaint/row_copy/reading_row_copy.h"

#include "db/readings/array_types.h"
#include "db/null_values.h"
#include "db/readings/reading_value_limits.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "dbmaint/row_copy/reading_copy_state.h"
#include "dbmaint/row_helpers.h"
#include "util/numbers/number_format.h"

#include "dao/layer_state.h"
#include "db/readings/reading_data_blob.h"
#include "db/readings/reading_row_columns.h"
#include "debuglog/ignore_failure.h"
#include "text/code_page.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace orvex::dbmaint {

namespace {

using kestrine::dao::Recordset;
using kestrine::dao::Value;
using namespace db::reading_columns;

bool is_tem(const db::ReadingWithTexts& r) { return r.ArrayTypeName == "TEM"; }

constexpr float kUnsetSample = static_cast<float>(db::kNullCoord);

// Column values for a read that never fails: a missing column, or one that cannot be
// read, is Null.
class RowValues {
 public:
  explicit RowValues(Recordset& rs) : rs_(rs) {}

  Value get(const char* column) const {
    try {
      return rs_.Fields(column).value();
    } catch (const std::exception&) {
      return Value();
    }
  }
  double number(const char* column, double unset) const {
    try {
      const Value v = get(column);
      return v.is_null() ? unset : v.as_double();
    } catch (const std::exception&) {
      return unset;  // a text that is no number
    }
  }
  // A number beyond the single range becomes an infinity of its sign, as the conversion
  // would round it, rather than a conversion without a defined result; the checks of
  // the values a reading can hold then find it.
  float single(const char* column, double unset) const {
    const double v = number(column, unset);
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    if (!db::storable_single(v) && std::isfinite(v)) return v > 0 ? kInfinity : -kInfinity;
    return static_cast<float>(v);
  }
  int32_t integer(const char* column, int32_t unset) const {
    try {
      const Value v = get(column);
      return v.is_null() ? unset : v.as_long();
    } catch (const std::exception&) {
      return unset;
    }
  }
  std::string text(const char* column) const {
    try {
      const Value v = get(column);
      return v.is_null() ? std::string() : v.as_text();
    } catch (const std::exception&) {
      return std::string();
    }
  }
  bool is_null(const char* column) const { return get(column).is_null(); }

 private:
  Recordset& rs_;
};

template <class T, class Record = db::ReadingValues>
void read_all(const RowValues& row, db::ReadingWithTexts& r,
              std::type_identity_t<std::span<const FieldColumn<T, Record>>> columns, double unset) {
  read_columns(r, columns, [&](const char* column) -> T {
    if constexpr (std::is_same_v<T, std::string>)
      return row.text(column);
    else if constexpr (std::is_same_v<T, float>)
      return row.single(column, unset);
    else if constexpr (std::is_same_v<T, double>)
      return row.number(column, unset);
    else
      return static_cast<T>(row.integer(column, static_cast<int32_t>(unset)));
  });
}

// A reading without a second line has both electrodes of the pair on the first.
void read_second_line(const RowValues& row, const char* line_column, const char* number_column,
                      const std::string& first_line, double first_number, std::string& line,
                      double& number) {
  if (row.is_null(number_column)) {
    line = first_line;
    number = first_number;
  } else {
    line = row.text(line_column);
    number = row.number(number_column, db::kNullValue);
  }
}

void read_decay(const RowValues& row, db::ReadingWithTexts& r) {
  const int32_t n = r.NumSamples;
  const Value stored = row.get("ReadingData");
  kestrine::dao::Bytes& blob = reading_copy_state().decay_buffer;
  if (stored.kind() == kestrine::dao::ValueKind::Binary)
    blob = stored.as_bytes();
  else
    blob.clear();  // a Null blob leaves every value unset
  db::read_reading_data(blob, n, r.SamplesPerSecond > 0, kUnsetSample, r.ReadingData);
}

// The set's chargeability window is filled in from a reading only when the set has none
// and the reading's is a real window.
void fill_set_window(Recordset& sets, const db::ReadingWithTexts& r) {
  const Value set_start = sets.Fields("MxStart").value();
  const Value set_end = sets.Fields("MxEnd").value();
  const bool set_lacks = (!set_start.is_null() && set_start.as_double() == 0) ||
                         (!set_end.is_null() && set_end.as_double() == 0);
  if (!set_lacks || !(r.MxStart > 0 && r.MxStart < r.MxEnd)) return;
  kestrine::debuglog::ignore_failure("the set keeps its own window", [&] {
    kestrine::dao::RowEdit row(sets, kestrine::dao::EditMode::Edit);
    sets.Fields("MxStart") = Value(r.MxStart);
    sets.Fields("MxEnd") = Value(r.MxEnd);
    row.update();
  });
}

// TimeWindows becomes the open database's ID of the reading's set, -1 when none is found.
void find_window_set(const RowValues& row, bool translate, db::ReadingWithTexts& r) {
  r.TimeWindows = row.integer("TimeWindows", -1);
  r.TimeWindowsName = "Unknown";
  if (r.TimeWindows == 0) {
    r.TimeWindowsName = "Time series data";
    return;
  }
  if (r.TimeWindows < 0) return;
  int32_t id = r.TimeWindows;
  if (translate) {
    const std::vector<int32_t>& map = reading_copy_state().window_set_id_map;
    id = static_cast<size_t>(id) < map.size() ? map[static_cast<size_t>(id)] : -1;
  }
  r.TimeWindows = -1;
  if (id <= 0) return;
  kestrine::debuglog::ignore_failure("no usable set: the reading stays unlinked", [&] {
    Recordset& sets = db::survey_database().time_windows.rs;
    const std::string criteria = "ID = " + util::format_pattern(id, "0", '.');
    kestrine::dao::layer_state().current_sql = criteria;
    sets.FindFirst(criteria);
    if (sets.NoMatch()) return;
    r.TimeWindows = id;
    r.TimeWindowsName = sets.Fields("Name").value().as_text();
    fill_set_window(sets, r);
  });
}

void read_comment(const RowValues& row, db::ReadingWithTexts& r) {
  const int32_t length = row.integer("LenComments", 0);
  r.Comments.clear();
  if (length < 1) return;
  const Value stored = row.get("Comments");
  if (stored.kind() != kestrine::dao::ValueKind::Binary) return;
  const kestrine::dao::Bytes& bytes = stored.as_bytes();
  const size_t kept = std::min(bytes.size(), static_cast<size_t>(length));
  r.Comments = kestrine::text::utf8_from_cp1252(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), kept));
}

}  // namespace

void read_reading_record(Recordset& rs, bool translate, int32_t& owner, int32_t& survey_file_id,
                         db::ReadingWithTexts& r) {
  const RowValues row(rs);
  // Everything below is assigned from this row: a record used for row after row must not
  // hand one reading's values to the next.
  r.reset_measured_values(0);
  owner = row.integer("Owner", owner);
  survey_file_id = row.integer("SurveyFileID", survey_file_id);

  r.ArrayTypeName = db::array_type_name(row.integer("SurveyType", 1));
  r.SurveyType = db::array_type_code(r.ArrayTypeName);
  const bool tem = is_tem(r);
  if (row.integer("DataType", 1) == db::DataType::FrequencyDomain) {
    r.DataTypeName = "Frequency Domain";
    r.DataType = db::code(db::DataType::FrequencyDomain);
  } else {
    r.DataTypeName = "Time Domain";
    r.DataType = db::code(db::DataType::TimeDomain);
  }
  read_all<int16_t>(row, r, kFlags, 0);
  r.DataMask = row.integer("DataMask", 0);
  r.DownholeDataType = row.integer("DownholeDataType", 0);
  read_all<double>(row, r, kElectrodeIds, 0);
  read_all<double>(row, r, kDates, 0);
  read_all<std::string, db::ReadingWithTexts>(row, r, kTexts, 0);
  read_all<int32_t>(row, r, kIntegers, db::kNullValue);
  r.TxLineNumber = row.number("TxLineNumber", db::kNullValue);
  r.RxLineNumber = row.number("RxLineNumber", db::kNullValue);
  read_second_line(row, "Tx2Line", "Tx2LineNumber", r.TxLine, r.TxLineNumber, r.Tx2Line,
                   r.Tx2LineNumber);
  read_second_line(row, "Rx2Line", "Rx2LineNumber", r.RxLine, r.RxLineNumber, r.Rx2Line,
                   r.Rx2LineNumber);
  read_all<double>(row, r, kStations, db::kNullValue);

  read_all<float>(row, r, kTemSingles, db::kNullValue);
  read_all<int32_t>(row, r, kTemIntegers, db::kNullValue);
  read_all<float>(row, r, kRxOffsets, db::kNullValue);
  r.PlotPoint = row.number("PlotPoint", db::kNullValue);
  r.TxDipole = row.single("TxDipole", db::kNullValue);
  r.RxDipole = row.single("RxDipole", db::kNullValue);
  if (tem)
    r.Dipole = row.single("RxArea", db::kNullValue);
  else
    r.Dipole = row.is_null("Dipole") ? r.RxDipole : row.single("Dipole", db::kNullValue);
  r.NLevel = row.number("NLevel", db::kNullValue);
  r.ReadingSense = row.integer("ReadingSense", static_cast<int32_t>(db::kNullValue));

  read_all<double>(row, r, kElectrodeCoordinates, db::kNullCoord);
  read_all<double>(row, r, kMapCoordinates, db::kNullCoord);
  read_all<double>(row, r, kPlotPointCoordinates, db::kNullCoord);
  read_all<double>(row, r, kValues, db::kNullValue);
  read_all<float>(row, r, kSingles, db::kNullValue);
  read_all<float>(row, r, kCsemSingles, db::kNullValue);
  r.DetrendMethod = row.integer("DetrendMethod", -1);
  r.TelluricMethod = row.integer("TelluricMethod", -1);
  r.EMC_apply = row.integer("EMC_apply", 0);

  if (r.NumSamples > 0) {
    try {
      read_decay(row, r);
    } catch (const std::exception&) {
      r.ReadingData.resize(0);  // a count no decay can have (memory refused)
    }
    find_window_set(row, translate, r);
  } else {
    // No samples: the decay is left alone, but no set is claimed.
    r.TimeWindows = -1;
    r.TimeWindowsName = "Unknown";
  }
  read_comment(row, r);
}

}  // namespace orvex::dbmaint
