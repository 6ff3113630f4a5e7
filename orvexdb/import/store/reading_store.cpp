#include "import/store/reading_store.h"

#include "db/db_helpers.h"
#include "db/readings/array_types.h"
#include "db/readings/electrode_location_index.h"
#include "db/readings/reading_match.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "import/driver/import_file_types.h"
#include "import/import_state.h"
#include "import/store/line_merge.h"
#include "import/store/inversion_merge.h"
#include "import/store/location_lookup_list.h"
#include "import/store/reading_blobs.h"
#include "import/store/reading_store_rows.h"
#include "import/store/reading_store_state.h"
#include "import/store/stored_plot_points.h"
#include "processing/processing_state.h"
#include "processing/decay/reading_chargeability.h"
#include "processing/window_sets/window_match.h"
#include "util/util_state.h"

#include "dao/recordset/field_positions.h"
#include "dao/recordset/row_edit.h"
#include "debuglog/profiling_timers.h"
#include "errors/error_report.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace orvex::import {

namespace {

using kestrine::dao::Value;

// The columns the store writes after a new row's own, each found by name once for the
// readings view's fields.
enum StoreColumn : std::size_t {
  kPrimaryVoltage,
  kApparentResistivity,
  kApparentResistivityError,
  kApparentResistivityModel,
  kMx,
  kMxError,
  kMxModel,
  kTimeWindows,
  kReadingData,
  kLenComments,
  kComments,
  kReadingID,
};
constexpr const char* kStoreColumns[] = {
    "PrimaryVoltage",
    "ApparentResistivity",
    "ApparentResistivityError",
    "ApparentResistivityModel",
    "Mx",
    "MxError",
    "MxModel",
    "TimeWindows",
    "ReadingData",
    "LenComments",
    "Comments",
    "ReadingID",
};

kestrine::dao::Field store_field(kestrine::dao::Recordset& rs, StoreColumn column) {
  thread_local kestrine::dao::FieldPositions positions(kStoreColumns);
  return positions(rs, column);
}

void open_if_closed(db::SurveyDatabase& survey, db::TableRecordset& table, const char* sql) {
  if (!table.open) db::open_table_recordset(survey, table, sql);
}

void write_measured_values(kestrine::dao::Recordset& rs, const db::ReadingWithTexts& r) {
  store_field(rs, kPrimaryVoltage) = Value(r.PrimaryVoltage);
  store_field(rs, kApparentResistivity) = Value(r.ApparentResistivity);
  store_field(rs, kApparentResistivityError) = Value(r.ApparentResistivityError);
  store_field(rs, kApparentResistivityModel) = Value(r.ApparentResistivityModel);
  store_field(rs, kMx) = Value(r.Mx);
  store_field(rs, kMxError) = Value(r.MxError);
  store_field(rs, kMxModel) = Value(r.MxModel);
}

void write_decay(kestrine::dao::Recordset& rs, const db::ReadingWithTexts& r, bool is_new,
                 int32_t window_set_id) {
  kestrine::dao::Bytes& buffer = reading_store_state().decay_buffer;
  if (r.NumSamples < 1) {
    store_field(rs, kTimeWindows) = Value(-1);
    return;
  }
  if (r.SamplesPerSecond > 0) {
    encode_decay_blob(r, true, buffer);
    store_field(rs, kTimeWindows) = Value(0);
    store_field(rs, kReadingData) = Value(buffer);
    return;
  }
  const Value stored_type = rs.Fields("SurveyType").value();
  const bool stored_csem = !stored_type.is_null() && stored_type.as_long() == db::SurveyType::Csem;
  if (is_new || !stored_csem) {
    encode_decay_blob(r, false, buffer);
    store_field(rs, kTimeWindows) = Value(window_set_id);
    store_field(rs, kReadingData) = Value(buffer);
    return;
  }
  // A further frequency of a stored CSEM reading goes into its stored decay.
  const Value blob = rs.Fields("ReadingData").value();
  db::DecayMatrix stored =
      decode_decay_blob(blob.is_null() ? kestrine::dao::Bytes{} : blob.as_bytes(), r.NumSamples);
  const int32_t window =
      csem_frequency_window(r.CSEMFrequency, processing::current_window_set().FirstDelay);
  double resistivity = 0;
  if (merge_csem_frequency(stored, r.ReadingData, window, resistivity))
    store_field(rs, kApparentResistivity) = Value(resistivity);
  db::ReadingWithTexts merged;
  merged.NumSamples = r.NumSamples;
  merged.ReadingData = std::move(stored);
  encode_decay_blob(merged, false, buffer);
  store_field(rs, kReadingData) = Value(buffer);
}

void write_comments(kestrine::dao::Recordset& rs, const db::ReadingWithTexts& r) {
  kestrine::dao::Bytes& buffer = reading_store_state().comment_buffer;
  encode_comment_blob(r.Comments, buffer);
  store_field(rs, kLenComments) = Value(static_cast<int>(buffer.size()));
  if (!buffer.empty()) store_field(rs, kComments) = Value(buffer);
}

// Timer 6 measures the writing of one row; it is stopped only when it was started.
class RowTimer {
 public:
  void start() {
    kestrine::debuglog::start_timer(6);
    running_ = true;
  }
  void stop() {
    if (running_) kestrine::debuglog::stop_timer(6);
    running_ = false;
  }
  ~RowTimer() { stop(); }

 private:
  bool running_ = false;
};

// Update, and index the row when it is new. The row is not read back: its counter was
// known from the start of the row, an edited row is current again after the update, and
// nothing that follows a store reads the view's current row before placing it.
void finish_row(kestrine::dao::RowEdit& row, const db::ReadingWithTexts& r, bool is_new,
                int32_t reading_id, RowTimer& timer, int32_t& status) {
  row.update();
  timer.stop();
  int32_t index_status = 0;
  if (is_new) db::add_location_to_index(db::reading_index(), r, reading_id, index_status);
  status = 0;
}

// Whether no stored reading has a ReadingID below `id`.
bool no_reading_below(kestrine::dao::Database& db, int32_t id) {
  kestrine::dao::Recordset rs =
      db::open_kept(db, "SELECT MIN(ReadingID) AS First FROM [Readings Data Table]");
  const Value first = rs.IsEOF() ? Value() : rs.Fields("First").value();
  rs.Close();
  return !first.is_null() && first.as_double() >= id;
}

}  // namespace

void count_reading_reasons(const db::ReadingWithTexts& r, ReadingReasons& reasons,
                           ReasonTally& tally) {
  const auto count_marked = [&](ReasonEffect effect) {
    bool counted = false;
    for (const ImportReasonRow& row : kImportReasons) {
      if (row.effect != effect || row.counted != ReasonCounted::WhenStored ||
          !reasons.has(row.reason))
        continue;
      tally.add(row.reason);
      counted = true;
    }
    return counted;
  };
  const bool off_whole = r.UseReading == 0 && count_marked(ReasonEffect::ReadingOff);
  if (!off_whole && r.UseRes == 0 && !count_marked(ReasonEffect::ResistivityOff))
    tally.add(ImportReason::OffInFile);
  count_marked(ReasonEffect::ValueChanged);
  if (reasons.has(ImportReason::FileResistivityDiffers))
    tally.note_resistivity_difference(reasons.resistivity_difference());
  reasons = ReadingReasons{};
}

bool is_inversion_result_type(int32_t t) {
  return t == kFileTypeUbc2dObserved || t == kFileTypeUbc2dPredicted ||
         t == kFileTypeUbc3dObserved || t == kFileTypeUbc3dPredicted || t == kFileTypeRes2dinv ||
         t == kFileTypeRes3dinv;
}

void store_data_record(int32_t& owner_id, int32_t survey_file_id, int32_t import_file_type,
                       int16_t add_new, int16_t interactive, int16_t merge_by_location_table,
                       int32_t matched_downhole_type, int32_t data_part,
                       db::ReadingWithTexts& reading, int32_t& status) {
  db::SurveyDatabase& survey = db::survey_database();
  kestrine::dao::Recordset& rs = survey.readings.rs;
  const bool inversion = is_inversion_result_type(import_file_type);
  const bool by_table = inversion && merge_by_location_table != 0;
  const bool result_file =
      import_file_type == kFileTypeRes2dinv || import_file_type == kFileTypeRes3dinv;
  StoredFileNotes& notes = reading_store_state().file_notes;
  const InversionDatum datum{import_file_type, data_part, by_table, matched_downhole_type,
                             result_file && !by_table ? notes.first_own_reading_id : 0};
  RowTimer timer;
  try {
    open_if_closed(survey, survey.readings, "SELECT * FROM [Readings Data Table]");
    if (!inversion) {
      // Asked only of files that carry no line name, when someone is there to answer and
      // did not type the line in the import window.
      const bool asks = !file_type_route(import_file_type).names_lines &&
                        import_state().import_rx_dipole.LineFixed == 0 &&
                        !util::util_state().startup_command_line_running;
      settle_line_of_file(survey, owner_id, survey_file_id, asks, reading);
    }
    // The survey type the matching compares, as the new row would store it.
    db::ReadingWithTexts key;
    key.SurveyType = db::array_type_code(reading.ArrayTypeName);
    key.Component = reading.Component;
    key.TxLine = reading.TxLine;
    key.Tx2Line = reading.Tx2Line;
    key.RxLine = reading.RxLine;
    key.Rx2Line = reading.Rx2Line;
    key.C1 = reading.C1;
    key.C2 = reading.C2;
    key.P1 = reading.P1;
    key.P2 = reading.P2;

    int32_t line_node = 0;
    bool is_new = false;
    InversionPosition position;
    if (by_table) {
      position = position_by_location_table(survey, owner_id, key, is_new, line_node);
      if (position.outcome == InversionPosition::Outcome::not_found) {
        status = -1;
        return;
      }
      if (position.outcome == InversionPosition::Outcome::cancelled) return;
    } else {
      line_node = find_or_create_line_node(survey, owner_id);
      // Without their index each search reads the whole table.
      bool& indexed = reading_store_state().file_notes.csem_match_index;
      if (add_new == 0 && key.SurveyType == db::SurveyType::Csem && !indexed) {
        db::ensure_csem_match_index(survey.database);
        indexed = true;
      }
      bool& line_indexed = reading_store_state().file_notes.reading_match_index;
      if (add_new == 0 && key.SurveyType != db::SurveyType::Csem && !line_indexed) {
        db::ensure_reading_match_index(survey.database);
        line_indexed = true;
      }
      // A search bounded below the file's first reading finds nothing where no reading
      // lies below it.
      is_new = add_new != 0 || (datum.first_own_reading_id > 0 && notes.none_before_own) ||
               !db::find_matching_row(rs, line_node, key, 0, datum.first_own_reading_id);
    }
    if (!is_new) reading_index_before_edit();
    // The row is stored by update() only; every other way out drops it.
    kestrine::dao::RowEdit row(
        rs, is_new ? kestrine::dao::EditMode::Add : kestrine::dao::EditMode::Edit);
    // The counter is known as soon as the row is started.
    const int32_t reading_id = store_field(rs, kReadingID).value().as_long();
    PlacedReadings& placed = reading_store_state().placed;
    if (placed.collecting) {
      // A placed reading written again, or an ID given again, may no longer hold what
      // its placement gave it.
      if (!is_new) placed.written_again.insert(reading_id);
      if (is_new && !placed.ids.empty() && reading_id <= placed.ids.back()) placed.broken = true;
      // A result filed as a new reading is placed as the other new readings are.
      if (inversion && !(result_file && is_new && !by_table)) placed.broken = true;
    }
    timer.start();
    if (is_new)
      write_new_reading_columns(survey, rs, line_node, survey_file_id, reading,
                                reading_store_state().file_notes.new_row_fields);

    // F8: a reading that skips the matching keeps the window set it names.
    int32_t window_set_id = reading.TimeWindows;
    if (import_file_type > 0 && !is_inversion_program_type(import_file_type) &&
        !(reading.SamplesPerSecond > 0) && reading.NumSamples > 0) {
      open_if_closed(survey, survey.time_windows, "SELECT * FROM [Output Time Windows]");
      int32_t match_status = 0;
      const int32_t id = reading_store_state().file_notes.window_matches.match(
          interactive, survey.time_windows.rs, match_status);
      if (match_status < 0) {
        status = match_status;
        return;
      }
      if (id >= 0) window_set_id = id;
    }

    if (inversion) {
      const InversionValues values = inversion_values(datum, reading);
      write_inversion_result(rs, datum, values, is_new);
      if (is_new) store_field(rs, kTimeWindows) = Value(-1);
      if (is_new && !by_table) {
        write_comments(rs, reading);
        if (result_file)
          place_new_reading(survey.database, rs, reading_store_state().file_notes.placement,
                            reading_id, placed);
        finish_row(row, reading, true, reading_id, timer, status);
        if (result_file) {
          if (notes.first_own_reading_id == 0) {
            notes.first_own_reading_id = reading_id;
            // The counter gives the file's later readings higher IDs still.
            notes.none_before_own = no_reading_below(survey.database, reading_id);
          }
          // A result filed as a new reading went through the geometry set-up, whose
          // reasons for a resistivity off the file's summary names.
          count_reading_reasons(reading, import_state().reasons, notes.reasons);
        }
        return;
      }
      row.update();
      rs.SetBookmark(rs.LastModified());
      timer.stop();
      walk_inversion_rows(survey, datum, values, key, line_node, position);
      if (is_new) {
        int32_t index_status = 0;
        db::add_location_to_index(db::reading_index(), reading, reading_id, index_status);
        if (result_file) count_reading_reasons(reading, import_state().reasons, notes.reasons);
      }
      status = 0;
      return;
    }

    if (reading.ArrayTypeName == "TEM") processing::calculate_reading_mx(reading);
    write_measured_values(rs, reading);
    write_decay(rs, reading, is_new, window_set_id);
    write_comments(rs, reading);
    // The upkeep that ends the import would otherwise rewrite every new row.
    if (is_new)
      place_new_reading(survey.database, rs, reading_store_state().file_notes.placement, reading_id,
                        placed);
    finish_row(row, reading, is_new, reading_id, timer, status);
    count_reading_reasons(reading, import_state().reasons, notes.reasons);
  } catch (const std::exception& e) {
    // The row edit was dropped on the way out of the try block.
    timer.stop();
    kestrine::errors::show_error("An error occurred while saving the data record: ", e);
    status = -1;
  }
}

}  // namespace orvex::import
