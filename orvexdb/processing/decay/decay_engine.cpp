#include "processing/decay/decay_engine.h"

#include "db/db_helpers.h"
#include "db/readings/survey_types.h"
#include "processing/decay/decay_results.h"
#include "processing/decay/em_coupling.h"
#include "processing/processing_state.h"

#include <stdexcept>
#include <utility>

namespace orvex::processing {

namespace {

using kestrine::dao::Value;

// The row's fields by name, through the positions a walk keeps where it has them.
class RowFields {
 public:
  RowFields(kestrine::dao::Recordset& rs, db::FieldOrder* order) : rs_(rs), order_(order) {
    if (order_) order_->start_row();
  }
  kestrine::dao::Field operator()(const char* name) {
    if (!order_) return rs_.Fields(name);
    return rs_.Fields(position(name));
  }
  // A number field as value_ref() converted by as_long or as_single gives it, raising as
  // those raise (a Null included); where the walk keeps positions, without a Value.
  std::int32_t whole(const char* name) {
    std::int32_t v = 0;
    if (!(order_ ? rs_.ReadLong(position(name), v) : rs_.Fields(name).read_long(v))) null_read();
    return v;
  }
  float single(const char* name) {
    double v = 0;
    if (!(order_ ? rs_.ReadDouble(position(name), v) : rs_.Fields(name).read_double(v)))
      null_read();
    return kestrine::dao::Number{kestrine::dao::ValueKind::Double, 0, v}.as_single();
  }

 private:
  int position(const char* name) {
    return order_->index(name, [&] {
      const int at = db::field_index(rs_, name);
      // Not a field of the recordset: the lookup by name raises its own error.
      if (at < 0) (void)rs_.Fields(name);
      return at;
    });
  }
  [[noreturn]] static void null_read() {
    kestrine::dao::raise(kestrine::dao::err::InvalidUseOfNull, "Invalid use of Null");
  }

  kestrine::dao::Recordset& rs_;
  db::FieldOrder* order_;
};

bool present(const Value& v) { return !v.is_null() && v.as_double() > -9990; }

bool clears_edits(int16_t action) {
  return action == static_cast<int16_t>(DecayAction::ClearEdits) ||
         action == static_cast<int16_t>(DecayAction::ClearAllEdits);
}

// A short decay keeps its results in the row: only Scale changes them.
void short_decay(int16_t action, kestrine::dao::Recordset& row, RowFields& field, float& mx,
                 float& total, int16_t write_back) {
  float stored_total = field("TotalChargeability").value().as_single();
  float stored_mx = field("Mx").value().as_single();
  if (action == static_cast<int16_t>(DecayAction::Scale)) {
    const ProcessingState& s = processing_state();
    stored_total = scaled_value(stored_total, s.decay_scale, s.decay_offset);
    stored_mx = scaled_value(stored_mx, s.decay_scale, s.decay_offset);
    if (write_back) {
      kestrine::dao::RowEdit edit(row, kestrine::dao::EditMode::Edit);
      field("TotalChargeability") = Value(stored_total);
      field("Mx") = Value(stored_mx);
      edit.update();
    }
  }
  total = stored_total;
  mx = stored_mx;
}

// A blob of any other length than the count implies is damaged: nothing is read beyond it
// and nothing is stored over it.
[[noreturn]] void damaged_decay() {
  throw std::length_error("the stored decay does not hold NumSamples rows");
}

void load_windows(RowFields& field, int32_t n, db::DecayMatrix& into) {
  if (!decode_decay(field("ReadingData").value_ref().as_bytes(), n, into)) damaged_decay();
}

EditedDecay load_decay(RowFields& field, float rate, int32_t n) {
  EditedDecay d;
  d.time_series = rate > 0;
  d.rate = rate;
  if (!d.time_series) {
    load_windows(field, n, d.windows);
    return d;
  }
  if (!decode_samples(field("ReadingData").value_ref().as_bytes(), n, d.samples)) damaged_decay();
  return d;
}

}  // namespace

namespace {

void process_decay(int16_t action, kestrine::dao::Recordset& readings, db::FieldOrder* columns,
                   int32_t em_mode, float mx_start, float mx_end, float& mx,
                   float& total_chargeability, float& first_secondary_voltage, int16_t write_back,
                   int32_t output_count, DecayOutputs& output_values) {
  try {
    RowFields field(readings, columns);
    const float rate = field.single("SamplesPerSecond");
    const int32_t n = field.whole("NumSamples");
    if (n < 2) {
      short_decay(action, readings, field, mx, total_chargeability, write_back);
      return;
    }
    const bool time_series = rate > 0;
    if (time_series && clears_edits(action)) return;

    const bool edited = action_edits_decay(action);
    ProcessingState& s = processing_state();
    EditedDecay decay;
    if (!edited && !time_series) {
      // The stored windows go straight into the matrix the results read, into the
      // storage it kept from the reading before.
      load_windows(field, n, s.decay_matrix);
    } else {
      decay = load_decay(field, rate, n);
      if (edited && !apply_decay_action(action, decay, output_values)) return;
      if (time_series) {
        const bool em = load_em_model(readings, em_mode);
        if (em) calc_em_coupling_curve(n);
        s.decay_matrix =
            time_series_result_matrix(decay.samples, rate, em ? &s.em_curve_means : nullptr);
      } else {
        s.decay_matrix = decay.windows;  // the edited windows are stored below
      }
    }

    ResultRequest request;
    request.frequency_domain = field.whole("DataType") == db::DataType::FrequencyDomain;
    request.time_series = time_series;
    request.rate = rate;
    request.primary_voltage = [&] { return field.single("PrimaryVoltage"); };
    request.time_windows = [&] { return field.whole("TimeWindows"); };
    request.mx_start = mx_start;
    request.mx_end = mx_end;
    request.output_count = output_count;
    float result_mx = -9999.0f;
    float result_total = -9999.0f;
    compute_decay_results(s.decay_matrix, request, result_mx, result_total, first_secondary_voltage,
                          output_values);

    if (edited || write_back) {
      kestrine::dao::RowEdit edit(readings, kestrine::dao::EditMode::Edit);
      if (edited) {
        field("ReadingData") =
            Value(time_series ? encode_samples(decay.samples) : encode_decay(decay.windows));
        if (clears_edits(action)) field("DecayEdited") = Value(false);
      }
      if (write_back) {
        // The total chargeability covers the whole decay, whatever the Mx window: asked
        // to keep it, the instrument's value stands unless the decay itself changed (or
        // the row has none).
        if (write_back != kStoreMxKeepTotal || edited ||
            !present(field("TotalChargeability").value()))
          field("TotalChargeability") = Value(result_total);
        field("Mx") = Value(result_mx);
        field("MxStart") = Value(mx_start);
        field("MxEnd") = Value(mx_end);
      }
      edit.update();
    }
    mx = result_mx;
    total_chargeability = result_total;
  } catch (const std::exception&) {
    // A reading that cannot be processed gives the missing-value results; its row keeps
    // what it held.
    mx = -9999.0f;
    total_chargeability = -9999.0f;
  }
}

}  // namespace

void process_reading_decay(int16_t action, kestrine::dao::Recordset& readings, int32_t em_mode,
                           float mx_start, float mx_end, float& mx, float& total_chargeability,
                           float& first_secondary_voltage, int16_t write_back, int32_t output_count,
                           DecayOutputs& output_values) {
  process_decay(action, readings, nullptr, em_mode, mx_start, mx_end, mx, total_chargeability,
                first_secondary_voltage, write_back, output_count, output_values);
}

void process_reading_decay(int16_t action, kestrine::dao::Recordset& readings,
                           db::FieldOrder& columns, int32_t em_mode, float mx_start, float mx_end,
                           float& mx, float& total_chargeability, float& first_secondary_voltage,
                           int16_t write_back, int32_t output_count, DecayOutputs& output_values) {
  process_decay(action, readings, &columns, em_mode, mx_start, mx_end, mx, total_chargeability,
                first_secondary_voltage, write_back, output_count, output_values);
}

void ask_short_decay_fields(kestrine::dao::Recordset& readings) {
  if (readings.IsEOF()) return;
  // The fields short_decay reads.
  for (const char* name : {"TotalChargeability", "Mx"})
    if (db::field_index(readings, name) >= 0) (void)readings.Fields(name).value_ref();
}

}  // namespace orvex::processing
