#include "import/readers/inversion/ubc_readers.h"

#include "db/readings/array_types.h"
#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "dbmaint/drillholes/drillhole_list.h"
#include "dbmaint/row_copy/reading_row_copy.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/driver/reader_display.h"
#include "import/readers/inversion/inversion_pane.h"
#include "import/readers/inversion/ubc_data_lines.h"
#include "import/readers/inversion/ubc_data_store.h"
#include "util/runtime/event_pump.h"
#include "util/numbers/locale_numbers.h"
#include "util/parsing/text_lines.h"
#include "view/view_state.h"

#include "dao/bulk_write.h"
#include "dao/layer_state.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"

#include <cctype>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>

namespace orvex::import {

namespace {

namespace prompt = kestrine::prompt;
using kestrine::dao::Value;
using kestrine::text::trim;

bool is_3d(int32_t type) { return type == 103 || type == 104; }
bool is_observed(int32_t type) { return type == 100 || type == 103; }

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool at_end(std::istream& in) { return !in.good() || in.peek() == std::char_traits<char>::eof(); }

// The reader ends early: its message was shown.
struct Ended {};

// Step 1.
void set_defaults() {
  ImportOptions& o = import_options();
  if (o.import_data_type_name.empty()) {
    o.import_data_type_name = "Time Domain";
    o.import_data_type = db::code(db::DataType::TimeDomain);
  }
  db::ReadingWithTexts& r = db::current_reading();
  r.SurveyType =
      o.import_survey_type != 0 ? o.import_survey_type : view::view_state().loaded_survey_type;
  r.ArrayTypeName = db::array_type_name(r.SurveyType);
  o.import_array_name = r.ArrayTypeName;
}

std::vector<std::string> stored_tx_lines() {
  const std::string sql = "Select DISTINCT TxLine FROM [Readings Data Table] ORDER BY TxLine;";
  kestrine::dao::layer_state().current_sql = sql;
  kestrine::dao::Recordset rs = db::survey_database().database.OpenRecordset(sql);
  std::vector<std::string> lines;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const Value v = rs.Fields(0).value();
    lines.push_back(v.is_null() ? std::string() : v.as_text());
  }
  return lines;
}

// Step 3: the questions and line checks; returns the coordinate mode.
int32_t ask_and_check(const ReaderCall& call, bool three_d) {
  ImportOptions& o = import_options();
  const int32_t type = import_state().import_file_type;
  if (call.action != kImport || o.import_use_location_table != 0) return -1;
  if (three_d) {
    if (call.first_index != call.file_index) return o.ubc_import_answer;
    if (prompt::message_box(
            "The import of UBC inversion data requires that the electrode locations be matched "
            "and you do not have a lookup table defined.\rSelect Yes if you wish to continue. "
            "You will need to specifiy whether the electrode locations are map or local "
            "coordinates",
            {}, prompt::Buttons::YesNo) != prompt::Answer::Yes)
      throw Ended{};
    const bool map = prompt::message_box("Are the electrode locations Map coordinates", {},
                                         prompt::Buttons::YesNo) == prompt::Answer::Yes;
    o.ubc_import_answer = map ? 1 : 0;
    return o.ubc_import_answer;
  }
  ImportDipole& tx = import_state().import_tx_dipole;
  const std::vector<std::string> lines = stored_tx_lines();
  if (tx.Line.empty()) {
    if (lines.size() > 1) {
      prompt::message_box(
          "There is more than one line in the database, so you need to specifiy the line number "
          "when importing 2D inversion files");
      throw Ended{};
    }
    if (lines.empty()) throw std::runtime_error("There are no readings in the database");
    tx.Line = lines.front();
    int32_t direction = 0;
    std::string label = tx.Line;
    decode_line_label(0, 0, direction, label, tx.LineNumber);
  } else if (type == 101 && !lines.empty()) {
    bool found = false;
    for (const std::string& line : lines) found = found || upper(line) == upper(trim(tx.Line));
    if (!found) {
      prompt::message_box(
          "The specified line number does not match any existing line in the database");
      throw Ended{};
    }
  }
  return -1;
}

// Step 8: the first 2-D data line after the first line decides the layout.
Ubc2dLayout find_2d_layout(std::istream& in) {
  in.clear();
  in.seekg(0);
  util::read_nonblank_line(in);
  while (!at_end(in)) {
    const std::string line = trim(util::read_text_line(in));
    if (line.empty() || line.front() == '!') continue;
    return ubc_2d_layout(line);
  }
  return Ubc2dLayout::Flat;
}

class UbcFileReader {
 public:
  UbcFileReader(ReaderCall& call, UbcDatumContext& context, std::istream& in,
                std::istream* companion)
      : call_(call), context_(context), in_(in), companion_(companion) {}

  void run() {
    in_.clear();
    in_.seekg(0);
    call_.line_counter = 0;
    while (!at_end(in_)) {
      std::optional<UbcFields> tx = next_transmitter();
      if (!tx) break;
      read_block(*tx);
    }
    if (failed_ > 0)
      append_to_pane_buffer("Number of readings skipped: " + std::to_string(failed_));
  }

 private:
  std::string read_line() {
    ++call_.line_counter;
    return util::read_text_line(in_);
  }

  // Step 10.1 to 10.3; nothing at the end of the file.
  std::optional<UbcFields> next_transmitter() {
    while (!at_end(in_)) {
      const std::string line = read_line();
      if (!context_.three_d && context_.layout == Ubc2dLayout::NamedArray &&
          call_.line_counter <= 2)
        continue;
      if (passed_over_as_header(line)) continue;
      const UbcFields f = ubc_fields(line);
      if (!(f.numeric(1) && f.numeric(2))) continue;
      const bool flags_possible = !context_.three_d && context_.layout != Ubc2dLayout::Flat;
      if (!pole_flags_seen_ && flags_possible && is_pole_flags_line(f)) {
        pole_flags_seen_ = true;
        continue;
      }
      if (f.count() < (context_.three_d ? 5 : 3)) {
        prompt::message_box("The Tx line was invalid: " + f.text);
        throw Ended{};
      }
      return f;
    }
    return std::nullopt;
  }

  // A receiver line of a block; nothing when the file ends first.
  std::optional<UbcFields> next_receiver_line() {
    while (!at_end(in_)) {
      const std::string line = trim(read_line());
      if (line.empty() || line.front() == '!') continue;
      return ubc_fields(line);
    }
    return std::nullopt;
  }

  void read_block(const UbcFields& tx) {
    ImportState& s = import_state();
    db::ReadingWithTexts& r = db::current_reading();
    ImportElectrode& c1 = s.import_tx_dipole.ElectrodeA;
    ImportElectrode& c2 = s.import_tx_dipole.ElectrodeB;
    for (ImportElectrode* e : {&c1, &c2}) {
      e->X = e->Y = e->MapX = e->MapY = db::kNullValue;
      e->Z = e->Depth = 0;
    }
    r.UseReading = -1;
    const bool general_tx = context_.three_d && tx.count() >= 7;
    read_ubc_transmitter(tx, context_.three_d, general_tx);
    int64_t n = 1;
    if (context_.three_d)
      n = receiver_count(tx, general_tx ? 7 : 5);
    else if (context_.layout == Ubc2dLayout::Blocked)
      n = receiver_count(tx, 3);
    ++blocks_;
    append_to_pane_buffer("Tx line : " + std::to_string(blocks_) + " : " + tx.text);
    c1.Depth = -c1.Z;
    c2.Depth = -c2.Z;
    const ImportElectrode c1_copy = c1, c2_copy = c2;
    const bool separate_lines = context_.three_d || context_.layout == Ubc2dLayout::Blocked;
    for (int64_t i = 1; i <= n; ++i) {
      if (import_options().import_swap_tx_rx != 0) {
        c1.X = c1_copy.X;
        c1.Y = c1_copy.Y;
        c2.X = c2_copy.X;
        c2.Y = c2_copy.Y;
      }
      for (ImportElectrode* e : {&s.import_rx_dipole.ElectrodeA, &s.import_rx_dipole.ElectrodeB}) {
        e->X = e->Y = e->MapX = e->MapY = db::kNullValue;
        e->Z = e->Depth = 0;
      }
      // Every receiver line gives its own error, or none.
      r.ApparentResistivityError = r.MxError = db::kNullData;
      UbcFields receiver = tx;
      if (separate_lines) {
        std::optional<UbcFields> line = next_receiver_line();
        // A block the file cuts short ends there: its last line is not read again.
        if (!line) return;
        receiver = *line;
      }
      ++data_;
      context_.general_receiver =
          context_.three_d && (receiver.count() >= 8 || (receiver.count() == 7 && general_tx));
      const bool placed = read_companion();
      read_ubc_receiver(receiver, context_);
      s.import_rx_dipole.ElectrodeA.Depth = -s.import_rx_dipole.ElectrodeA.Z;
      s.import_rx_dipole.ElectrodeB.Depth = -s.import_rx_dipole.ElectrodeB.Z;
      if (call_.action == kImport) {
        if (!placed) {
          append_to_pane_buffer("The companion file names no stored reading for datum " +
                                std::to_string(data_) + " : " + receiver.text);
        } else {
          switch (store_ubc_datum(receiver, context_, call_)) {
            case UbcDatumOutcome::Refused:
              throw Ended{};
            case UbcDatumOutcome::NotMatched:
              break;
            case UbcDatumOutcome::StoreRefused:
              ++failed_;
              ++call_.reading_counter;
              break;
            case UbcDatumOutcome::Stored:
              ++call_.reading_counter;
              break;
          }
        }
      } else {
        ++call_.reading_counter;
      }
      yield_();
      show_reader_count(call_.reading_counter);
    }
  }

  // The receiver count a transmitter line gives: a count no whole number holds (1e30,
  // inf) refuses the line, as any other Tx line that cannot be read.
  static int64_t receiver_count(const UbcFields& tx, int32_t field) {
    const double n = util::round_half_even(tx.value(field));
    if (!(n > -2147483649.0 && n < 2147483648.0)) {
      prompt::message_box("The Tx line was invalid: " + tx.text);
      throw Ended{};
    }
    return static_cast<int64_t>(n);
  }

  // Step 10.7.4: true when the datum may be stored (no companion file, or its line
  // names a stored reading, which is then loaded and current in the readings recordset).
  bool read_companion() {
    ImportState& s = import_state();
    s.listed_reading_count = 0;
    if (companion_ == nullptr) return true;
    const std::string line =
        at_end(*companion_) ? std::string() : util::read_text_line(*companion_);
    const std::optional<CompanionLine> c = parse_companion_line(line);
    if (!c || c->running_number != data_) return false;
    db::SurveyDatabase& survey = db::survey_database();
    kestrine::dao::Recordset& rs = survey.readings.rs;
    kestrine::dao::layer_state().current_sql = "ReadingID = " + std::to_string(c->reading_id);
    rs.FindFirst("ReadingID = ?", {Value(c->reading_id)});
    if (rs.NoMatch()) return false;
    int32_t owner = call_.owner;
    int32_t file_id = context_.survey_file_id;
    dbmaint::read_reading_record(rs, false, owner, file_id, db::current_reading());
    call_.owner = owner;
    context_.survey_file_id = file_id;
    s.import_rx_dipole.Line = db::current_reading().RxLine;
    s.listed_reading_count = static_cast<int32_t>(c->fields.size());
    if (s.listed_reading_ids.size() < c->fields.size() + 1)
      s.listed_reading_ids.resize(c->fields.size() + 1);
    for (size_t k = 0; k < c->fields.size(); ++k) s.listed_reading_ids[k + 1] = c->fields[k];
    return true;
  }

  ReaderCall& call_;
  UbcDatumContext& context_;
  std::istream& in_;
  std::istream* companion_;
  bool pole_flags_seen_ = false;
  int32_t blocks_ = 0;
  int32_t data_ = 0;
  int32_t failed_ = 0;
  // The file's data let window messages run on a clock, not for every datum.
  util::PacedYield yield_;
};

}  // namespace

void import_ubc_predicted_data(ReaderCall& call) {
  ImportState& s = import_state();
  ImportOptions& o = import_options();
  const int32_t type = s.import_file_type;
  UbcDatumContext context;
  context.three_d = is_3d(type);
  context.observed = is_observed(type);
  context.file_index = call.file_index;
  s.import_pane_buffer.clear();
  std::unique_ptr<std::ifstream> companion;
  std::unique_ptr<kestrine::dao::BulkWrite> transaction;
  try {
    if (call.file == nullptr) throw std::runtime_error("The data file is not open");
    std::istream& in = *call.file;
    set_defaults();
    context.coordinate_mode = ask_and_check(call, context.three_d);
    int16_t drillholes = 0;
    dbmaint::setup_drillholes_for_output(1, drillholes);
    context.drillholes = drillholes != 0;
    db::ReadingWithTexts& r = db::current_reading();
    r.UseRes = r.UseIP = 0;
    r.PrimaryVoltage = r.ApparentResistivity = r.ApparentResistivityError = r.TotalChargeability =
        r.Mx = r.MxError = db::kNullData;
    r.TransmitterCurrent = 1000;
    s.listed_reading_count = 0;
    if (context.three_d && !o.import_companion_file.empty()) {
      companion = std::make_unique<std::ifstream>(o.import_companion_file, std::ios::binary);
      if (!*companion)
        throw std::runtime_error("The companion file " + o.import_companion_file +
                                 " cannot be opened");
      context.companion_open = true;
    }
    in.clear();
    in.seekg(0);
    const UbcHeader header = read_ubc_header(in);
    if (header.ip_file && call.file_index == 0) {
      prompt::message_box("You have supplied an IP file for the resistivity data");
      throw Ended{};
    }
    if (!context.three_d && header.common_current) {
      prompt::message_box(
          "This UBC 2D file is written in the COMMON_CURRENT layout, which cannot be imported: "
          "write it in the blocked, named-array or flat layout");
      throw Ended{};
    }
    if (!context.three_d) context.layout = find_2d_layout(in);
    // All data of the file are stored in one transaction.
    transaction = std::make_unique<kestrine::dao::BulkWrite>(db::survey_database().database,
                                                             std::numeric_limits<int>::max());
    UbcFileReader reader(call, context, in, companion.get());
    reader.run();
    call.status = 0;
  } catch (const Ended&) {
    call.status = -1;
  } catch (const std::exception& e) {
    prompt::message_box(e.what(),
                        "An error occurred decoding line " + std::to_string(call.line_counter),
                        prompt::Buttons::OkCancel);
    call.status = -1;
  }
  // What was stored stays stored; no transaction is left open on any way out.
  if (transaction) {
    try {
      transaction->Commit();
    } catch (const std::exception& e) {
      prompt::message_box(std::string("The imported data could not be saved: ") + e.what());
      call.status = -1;
    }
    transaction.reset();
  }
  s.listed_reading_count = 0;
  flush_pane_buffer();
}

}  // namespace orvex::import
