#include "export/res3d/res3d_data_section.h"

#include "export/output_left_out.h"

#include "dao/bulk_write.h"
#include "db/readings/geometric_factor.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "export/inversion_locations_table.h"
#include "export/output_numbers.h"
#include "export/output_progress.h"
#include "export/output_options.h"
#include "export/res3d/res3d_data_fields.h"
#include "export/res3d/res3d_export_state.h"
#include "export/selection/output_geometry_helpers.h"
#include "export/selection/output_selection_state.h"

#include "base/text.h"
#include "dao/dao.h"
#include "errors/error_report.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orvex::output {

namespace {

constexpr const char* kLocationsTable = "RESINV3D Locations Table";

bool frequency_domain(const OutputReadingRecord& r) {
  return r.DataType == db::code(db::DataType::FrequencyDomain);
}

// A quotient as the section forms it: a divisor of 0 is a failure of the section, never
// an infinity in the file.
double divided(double numerator, double divisor) {
  if (divisor == 0) throw std::domain_error("Division by zero");
  return numerator / divisor;
}

// The record's electrodes as the file has them: moved to the nodes by the window's
// "Move Electrodes" choice, outside drillhole mode.
ElectrodePoints written_electrodes(const OutputReadingRecord& r, bool holes,
                                   const OutputOptions& o) {
  ElectrodePoints e = electrode_points(r);
  const int32_t move = o.move_electrodes;
  if (!holes && move > 0) apply_rounding_to_electrodes(move, o, e);
  return e;
}

// A reading line's value is the record's resistivity, except for resistances, lines of
// drillhole electrodes and vector pairs, which take their readings' voltage and current.
bool value_from_resistivity(bool holes, const OutputOptions& o) {
  return o.output_secondary == 0 && o.res3d_vector_data == 0 && !holes;
}

// Why the record gives no data line; None when it gives one.
Res3dLeftOut::Reason left_out_reason(const OutputReadingRecord& r, bool holes,
                                     const OutputOptions& o) {
  using Reason = Res3dLeftOut::Reason;
  // With a voltage, the selection flags every record with a resistivity or an IP.
  if (r.UseReading == 0) return r.VpCount == 0 ? Reason::NoVoltage : Reason::NoResistivity;
  // The sum of no resistivity is no value to write.
  const bool from_voltage = !value_from_resistivity(holes, o) && r.VpCount > 0;
  if (r.ResCount == 0 && !from_voltage) return Reason::NoResistivity;
  if (res3d_geometric_term(written_electrodes(r, holes, o), holes) == 0)
    return Reason::NoGeometricTerm;
  return Reason::None;
}

// Whether the record gives a data line.
bool writable(const OutputReadingRecord& r, bool holes, const OutputOptions& o) {
  return left_out_reason(r, holes, o) == Res3dLeftOut::Reason::None;
}

void add_location_row(InversionLocationRows& rows, const OutputReadingRecord& r,
                      const ElectrodePoints& e) {
  InversionLocationRow row = inversion_location_row(r);
  for (std::size_t k = 0; k < e.size(); ++k) row.positions[k] = {e[k].x, e[k].y, e[k].z};
  rows.add(row);
}

class DataSection {
 public:
  DataSection(OutputFile& out, Res3dRun& run)
      : out_(out),
        o_(run.options),
        state_(run),
        holes_(res3d_drillholes_loaded()),
        count_(run.selection.output_reading_count) {}

  void write() {
    if (!holes_) write_res3d_measurement_lines(out_, o_);
    const int32_t readings = fill_locations_table();
    write_point_electrodes();
    const bool vector = o_.res3d_vector_data != 0;
    out_.write_line(number_text(vector ? res3d_written_pair_count(state_) : readings, "0"));
    if (!state_.resistivity_only) write_res3d_ip_block(out_, state_.mx_start, state_.mx_end);
    if (errors()) write_res3d_error_block(out_);
    if (vector)
      write_vector_lines();
    else
      write_reading_lines();
  }

 private:
  bool errors() const { return o_.res3d_include_errors != 0; }
  bool resistance() const { return o_.output_secondary != 0; }
  bool y_first() const { return o_.res3d_swap_xy != 0; }

  ElectrodePoints written_electrodes(const OutputReadingRecord& r) const {
    return output::written_electrodes(r, holes_, o_);
  }

  // A row per record with a usable geometric term; the others are not written. Returns
  // the number of records to write.
  int32_t fill_locations_table() {
    create_inversion_locations_table(kLocationsTable);
    int32_t readings = 0;
    // A survey's thousands of rows commit in batches.
    kestrine::dao::BulkWrite batches(db::survey_database().database);
    InversionLocationRows rows(kLocationsTable);
    for (int32_t i = 1; i <= count_; ++i) {
      OutputReadingRecord& r = output_record(state_.selection, i);
      const ElectrodePoints e = written_electrodes(r);
      if (res3d_geometric_term(e, holes_) != 0) add_location_row(rows, r, e);
      if (!writable(r, holes_, o_)) r.UseReading = 0;
      if (r.UseReading != 0) ++readings;
    }
    rows.finish();
    batches.Commit();
    return readings;
  }

  void write_point_electrodes() {
    const bool map = o_.coordinate_mode == 1;
    const bool points = o_.res3d_point_electrodes != 0;
    build_sorted_electrode_list(state_.selection, map && points ? 2 : 1);
    const geometry::SortedElectrodeList& list = state_.selection.sorted_electrodes;
    if (!points || list.count < 1) return;
    std::vector<PointElectrodeLine> lines;
    for (int32_t p = 1; p <= list.count; ++p) {
      const auto& row = list.rows.at(static_cast<std::size_t>(p));
      // Map positions, or the list's position along the line and line number.
      double a = map ? row[3] : row[0], b = map ? row[4] : row[1];
      if (y_first()) std::swap(a, b);
      lines.push_back({a, b, row[2]});
    }
    write_res3d_point_electrodes(out_, lines, holes_, o_);
  }

  // The reading's chargeability, or the IP null when it has no usable one, which the end
  // message counts.
  double chargeability(const OutputReadingRecord& r) {
    const bool usable = (r.Mx > 0 || o_.positive_mx_only == 0) && r.UseIP != 0 && r.IPCount > 0;
    if (usable) return r.Mx;
    // A record whose IP went unused keeps the sum of its chargeabilities.
    const double mean = r.IPCount > 0 && r.UseIP == 0 ? r.Mx / r.IPCount : r.Mx;
    state_.written_missing.written_missing(
        LeftOutItems::IpData,
        missing_ip_reason(o_.positive_mx_only == 1, r.IPCount, mean, r.IPNotPositive != 0));
    return res3d_null_ip;
  }

  // A vector value over the factor `k`; a factor of 0 gives the vector null, counted.
  double vector_value(const OutputReadingRecord& r, double k) {
    if (k != 0) return std::abs(divided(divided(r.Vp, r.Current), k));
    state_.written_missing.written_missing(LeftOutItems::Data, kLeftWithoutGeometricTerm);
    return res3d_null_vector_value;
  }

  void write_reading_lines() {
    OutputProgress progress(count_);
    for (int32_t i = 1; i <= count_; ++i) {
      const OutputReadingRecord& r = output_record(state_.selection, i);
      if (r.UseReading != 0) out_.write_line(reading_line(r).text());
      progress.log(number_text(i, "0"));
      progress.reading_written();
    }
  }

  Res3dDataLine reading_line(const OutputReadingRecord& r) {
    ElectrodePoints e = written_electrodes(r);
    double g = res3d_geometric_term(e, holes_);
    if (holes_) {
      g = -g;
    } else if (g < 0) {
      std::swap(e[2], e[3]);
      g = -g;
    }
    Res3dDataLine line = holes_ ? drillhole_electrode_line(e, &coordinates_)
                                : surface_electrode_line(e, y_first(), &coordinates_);
    const double k = db::stored_geometric_factor(g, frequency_domain(r));
    double value = r.Resistivity;
    if (r.VpCount > 0) {
      if (resistance())
        value = divided(r.Vp, r.Current);
      else if (holes_)
        value = divided(std::abs(divided(r.Vp, r.Current)), k);
    } else if (resistance()) {
      // Without a primary voltage the resistance follows from the apparent resistivity.
      value = k * r.Resistivity;
    }
    line.value(value);
    if (errors()) {
      if (r.ResErrorCount < 1)
        line.missing_error();
      else
        line.value(resistance() ? std::abs(k * r.ResError) : std::abs(r.ResError));
    }
    if (!state_.resistivity_only) {
      line.value(chargeability(r));
      if (errors()) line.value(r.MxError);
    }
    return line;
  }

  void write_vector_lines() {
    const VectorPairTable& pairs = state_.vector_pairs;
    OutputProgress progress(pairs.count());
    for (int32_t n = 1; n <= pairs.count(); ++n) {
      const VectorPair& p = pairs.pair(n);
      const OutputReadingRecord& a = output_record(state_.selection, p.first);
      const OutputReadingRecord& b = output_record(state_.selection, p.second);
      if (a.UseReading != 0 && b.UseReading != 0 && a.VpCount > 0)
        out_.write_line(vector_line(p, a, b).text());
      progress.log(number_text(n, "0"));
      progress.reading_written();
    }
  }

  Res3dDataLine vector_line(const VectorPair& p, const OutputReadingRecord& a,
                            const OutputReadingRecord& b) {
    const ElectrodePoints ea = electrode_points(a), eb = electrode_points(b);
    const bool common_p1_of_a = p.common == 1 || p.common == 2;
    const bool common_p1_of_b = p.common == 1 || p.common == -1;
    ElectrodePoints first{ea[0], ea[1], common_p1_of_a ? ea[2] : ea[3],
                          common_p1_of_a ? ea[3] : ea[2]};
    ElectrodePoints second{ea[0], ea[1], common_p1_of_b ? eb[2] : eb[3],
                           common_p1_of_b ? eb[3] : eb[2]};
    if (!holes_ && o_.move_electrodes > 0) {
      apply_rounding_to_electrodes(o_.move_electrodes, o_, first);
      apply_rounding_to_electrodes(o_.move_electrodes, o_, second);
    }
    const ElectrodePoint &c1 = first[0], &c2 = first[1], &pc = first[2], &pa = first[3];
    const ElectrodePoint& pb = second[3];
    const double k1 =
        db::stored_geometric_factor(res3d_geometric_term(first, false), frequency_domain(a));
    const double k2 = db::stored_geometric_factor(res3d_geometric_term({c1, c2, pc, pb}, false),
                                                  frequency_domain(a));
    double value_a = 0, value_b = 0;
    if (resistance()) {
      value_a = divided(a.Vp, a.Current);
      value_b = divided(b.Vp, b.Current);
      if (o_.errors.fix_vp_sign != 0) {
        if (value_a * k1 < 0) value_a = -value_a;
        if (value_b * k2 < 0) value_b = -value_b;
      }
    } else {
      value_a = vector_value(a, k1);
      value_b = vector_value(b, k2);
    }
    Res3dDataLine line("4 ", &coordinates_);
    for (const ElectrodePoint* e : {&c1, &c2, &pc, &pa, &pb}) line.point(*e, y_first());
    line.value(value_a);
    line.value(value_b);
    if (!state_.resistivity_only) {
      line.value(chargeability(a));
      line.value(chargeability(b));
    }
    return line;
  }

  OutputFile& out_;
  const OutputOptions& o_;
  Res3dRun& state_;
  const bool holes_;
  const int32_t count_;
  // The fields the lines share change no line.
  Res3dCoordinateFields coordinates_;
};

}  // namespace

double res3d_geometric_term(const ElectrodePoints& e, bool with_depth) {
  const auto at = [&](std::size_t k) {
    return db::ElectrodePosition{e[k].x, e[k].y, with_depth ? e[k].z : 0.0};
  };
  return db::calculate_geometric_factor(at(0), at(1), at(2), at(3));
}

int32_t res3d_data_count(const Res3dRun& run) {
  if (run.options.res3d_vector_data != 0) return res3d_written_pair_count(run);
  const bool holes = res3d_drillholes_loaded();
  int32_t n = 0;
  const int32_t count = run.selection.output_reading_count;
  for (int32_t i = 1; i <= count; ++i)
    n += writable(output_record(run.selection, i), holes, run.options) ? 1 : 0;
  return n;
}

Res3dLeftOut res3d_left_out(const Res3dRun& run) {
  const bool holes = res3d_drillholes_loaded();
  Res3dLeftOut out;
  const int32_t count = run.selection.output_reading_count;
  for (int32_t i = 1; i <= count; ++i)
    ++out.counts[static_cast<std::size_t>(
        left_out_reason(output_record(run.selection, i), holes, run.options))];
  return out;
}

std::string res3d_left_out_text(const Res3dLeftOut& left_out, LeftOutTally tally) {
  using Reason = Res3dLeftOut::Reason;
  const std::pair<Reason, std::string_view> reasons[] = {
      {Reason::NoVoltage, kLeftWithoutVoltage},
      {Reason::NoResistivity, kLeftWithoutResistivity},
      {Reason::NoGeometricTerm, kLeftWithoutGeometricTerm}};
  for (const auto& [reason, why] : reasons)
    tally.left_out(LeftOutItems::Data, why, left_out.counts[static_cast<std::size_t>(reason)]);
  return tally.text();
}

int32_t res3d_written_pair_count(const Res3dRun& run) {
  int32_t written = 0;
  for (const VectorPair& p : run.vector_pairs.pairs()) {
    const OutputReadingRecord& a = output_record(run.selection, p.first);
    const OutputReadingRecord& b = output_record(run.selection, p.second);
    if (a.UseReading != 0 && b.UseReading != 0 && a.VpCount > 0) ++written;
  }
  return written;
}

void output_res3d_data(OutputFile& out, Res3dRun& run, int32_t& status) {
  status = 0;
  try {
    DataSection(out, run).write();
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while writing the res3d data: ", e);
    status = -1;
  }
}

}  // namespace orvex::output
