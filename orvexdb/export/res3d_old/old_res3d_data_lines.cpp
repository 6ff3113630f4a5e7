// The older writer's data lines: its IP and error declarations, then a line per vector
// pair or per used reading, the value formed again from the mean voltage and current.
#include "export/res3d_old/old_res3d_writer.h"

#include "db/readings/geometric_factor.h"
#include "db/readings/survey_types.h"
#include "export/output_left_out.h"
#include "export/output_numbers.h"
#include "export/output_progress.h"
#include "export/output_options.h"
#include "export/res3d/res3d_data_fields.h"
#include "export/res3d/res3d_export_state.h"
#include "export/res3d_old/old_res3d_reading_table.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace orvex::output {

namespace {

// The factor F of a geometric term, by the reading's data type.
double factor(double g, const OldRes3dReading& r) {
  return db::stored_geometric_factor(g, r.DataType == db::code(db::DataType::FrequencyDomain));
}

db::ElectrodePosition at(const ElectrodePoint& p, bool with_depth) {
  return {p.x, p.y, with_depth ? p.z : 0.0};
}

class OldDataLines {
 public:
  explicit OldDataLines(OldRes3dRun& run)
      : o_(run.res3d.options),
        state_(run.res3d),
        missing_(run.left_out),
        table_(run.table),
        holes_(run.drillholes_loaded) {}

  void write(OutputFile& out) {
    if (!state_.resistivity_only) write_res3d_ip_block(out, state_.mx_start, state_.mx_end);
    if (errors()) write_res3d_error_block(out);
    if (o_.res3d_vector_data != 0)
      write_vector_lines(out);
    else
      write_reading_lines(out);
  }

 private:
  bool errors() const { return o_.res3d_include_errors != 0; }
  bool resistance() const { return o_.output_secondary != 0; }
  bool y_first() const { return o_.res3d_swap_xy != 0; }

  // The slot's chargeability, or the IP null when it has no usable one, which the end
  // message counts.
  double chargeability(const OldRes3dSlot& slot) {
    const OldRes3dReading& r = slot.reading;
    const int32_t count = slot.chargeability_count;
    const bool usable = (r.Mx > 0 || o_.positive_mx_only == 0) && r.UseIP != 0 && count > 0;
    if (usable) return r.Mx;
    // A slot whose IP is off holds no chargeability to judge; its flag tells why.
    missing_.written_missing(LeftOutItems::IpData,
                             missing_ip_reason(o_.positive_mx_only == 1, r.UseIP != 0 ? count : 0,
                                               r.Mx, slot.ip_not_positive));
    return res3d_null_ip;
  }

  // The missing value `null` written for a value without a current or a factor, counted.
  double counted_null(double null, double current) {
    missing_.written_missing(LeftOutItems::Data,
                             current == 0 ? kLeftWithoutCurrent : kLeftWithoutGeometricTerm);
    return null;
  }

  void write_reading_lines(OutputFile& out) {
    OutputProgress progress(table_.slot_count());
    for (int32_t i = 1; i <= table_.slot_count(); ++i) {
      OldRes3dSlot& slot = table_.slot_at_position(i);
      if (slot.reading.UseReading != 0) out.write_line(reading_line(slot).text());
      progress.log(number_text(i, "0"));
      progress.reading_written();
    }
  }

  Res3dDataLine reading_line(OldRes3dSlot& slot) {
    OldRes3dReading& r = slot.reading;
    ElectrodePoints e = old_res3d_positions(r, o_);
    double g = db::calculate_geometric_factor(at(e[2], holes_), at(e[3], holes_), at(e[0], holes_),
                                              at(e[1], holes_));
    if (!holes_ && g < 0) {
      std::swap(e[2], e[3]);
      g = -g;
    }
    for (ElectrodePoint& p : e) carry_output_transform(state_, p);
    Res3dDataLine line = electrode_part(e);
    const double f = factor(g, r);
    double value = r.ApparentResistivity;
    if (slot.voltage_count > 0) {
      const double current = r.TransmitterCurrent;
      if (resistance()) {
        if (current == 0) throw std::domain_error("Division by zero");
        value = r.PrimaryVoltage / current;
      } else if (holes_) {
        // No factor: the writer's missing value, as outside drillhole mode.
        value = f == 0 || current == 0 ? counted_null(res3d_null_value, current)
                                       : std::abs(r.PrimaryVoltage / current) / f;
      } else {
        value = f == 0 || current == 0 ? counted_null(res3d_null_value, current)
                                       : std::abs(r.PrimaryVoltage / (current * f));
      }
    } else if (resistance()) {
      // Without a primary voltage the resistance follows from the apparent resistivity.
      value = f * r.ApparentResistivity;
    }
    r.ApparentResistivity = value;
    line.value(value);
    if (errors()) {
      if (slot.resistivity_error_count < 1)
        line.missing_error();
      else
        line.value(resistance() ? std::abs(f * r.ApparentResistivityError)
                                : std::abs(r.ApparentResistivityError));
    }
    if (!state_.resistivity_only) {
      line.value(chargeability(slot));
      if (errors()) line.value(r.MxError);
    }
    return line;
  }

  Res3dDataLine electrode_part(const ElectrodePoints& e) {
    if (holes_) return drillhole_electrode_line(e, &coordinates_);
    if (o_.res3d_trapezoidal_mesh != 0 && table_.line_orientation == 1) {
      // Lines along x: both receivers always, a pole's P2 at its P1.
      const bool current_dipole = electrodes_apart(e[0], e[1]);
      Res3dDataLine line(current_dipole ? "4 " : "3 ", &coordinates_);
      line.point(e[0], false);
      if (current_dipole) line.point(e[1], false);
      line.point(e[2], false);
      line.point(e[3], false);
      return line;
    }
    return surface_electrode_line(e, y_first(), &coordinates_);
  }

  void write_vector_lines(OutputFile& out) {
    const VectorPairTable& pairs = state_.vector_pairs;
    OutputProgress progress(pairs.count());
    for (int32_t k = 1; k <= pairs.count(); ++k) {
      const VectorPair& p = pairs.pair(k);
      const OldRes3dSlot& r1 = table_.slot(p.first);
      const OldRes3dSlot& r2 = table_.slot(p.second);
      // The pairing takes used readings only, which have a voltage; a pair without one
      // would have no values of its own.
      if (r1.reading.UseReading != 0 && r2.reading.UseReading != 0 && r1.voltage_count > 0)
        out.write_line(vector_line(p, r1, r2).text());
      progress.log(number_text(k, "0"));
      progress.reading_written();
    }
  }

  // A vector value; a factor or a current of 0 gives the missing vector value.
  double vector_value(const OldRes3dReading& r, double f) {
    const double current = r.TransmitterCurrent;
    if (resistance()) {
      if (current == 0) return counted_null(res3d_null_vector_value, current);
      const double v = r.PrimaryVoltage / current;
      return o_.errors.fix_vp_sign != 0 && f * v < 0 ? -v : v;
    }
    if (current == 0 || f == 0) return counted_null(res3d_null_vector_value, current);
    return std::abs(r.PrimaryVoltage / (current * f));
  }

  Res3dDataLine vector_line(const VectorPair& p, const OldRes3dSlot& s1, const OldRes3dSlot& s2) {
    const OldRes3dReading &r1 = s1.reading, &r2 = s2.reading;
    const ElectrodePoints e1 = old_res3d_positions(r1, o_), e2 = old_res3d_positions(r2, o_);
    const int32_t c = p.common;
    // A: r1's receiver at the shared point, B its other; S and D the same of r2.
    const bool a_is_p1 = c > 0, s_is_p1 = std::abs(c) == 1;
    ElectrodePoint c1 = e1[0], c2 = e1[1];
    ElectrodePoint a = a_is_p1 ? e1[2] : e1[3], b = a_is_p1 ? e1[3] : e1[2];
    ElectrodePoint s = s_is_p1 ? e2[2] : e2[3], d = s_is_p1 ? e2[3] : e2[2];
    const double label_a = a_is_p1 ? r1.P1 : r1.P2;
    const double label_s =
        p.kind == 1 ? (s_is_p1 ? r2.P1 : r2.P2) : (s_is_p1 ? r2.RxLineNumber : r2.Rx2LineNumber);
    if (label_a != label_s) std::swap(s, d);
    const double g1 =
        db::calculate_geometric_factor(at(b, false), at(a, false), at(c1, false), at(c2, false));
    const double g2 =
        db::calculate_geometric_factor(at(d, false), at(a, false), at(c1, false), at(c2, false));
    for (ElectrodePoint* e : {&c1, &c2, &a, &b, &d}) carry_output_transform(state_, *e);
    Res3dDataLine line("4 ", &coordinates_);
    for (const ElectrodePoint* e : {&c1, &c2, &a, &b, &d}) line.point(*e, y_first());
    line.value(vector_value(r1, factor(g1, r1)));
    line.value(vector_value(r2, factor(g2, r1)));
    if (!state_.resistivity_only) {
      line.value(chargeability(s1));
      line.value(chargeability(s2));
    }
    return line;
  }

  const OutputOptions& o_;
  const Res3dRun& state_;
  // The run's end-message counts, which the values written as missing join.
  LeftOutTally& missing_;
  OldRes3dReadingTable& table_;
  const bool holes_;
  // The fields the lines share change no line.
  Res3dCoordinateFields coordinates_;
};

}  // namespace

void write_old_res3d_data(OutputFile& out, OldRes3dRun& run) { OldDataLines(run).write(out); }

}  // namespace orvex::output
