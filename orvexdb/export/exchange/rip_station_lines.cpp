#include "export/exchange/rip_station_lines.h"

#include "export/exchange/column_cells.h"
#include "export/exchange/column_list.h"
#include "export/exchange/column_text_files.h"
#include "export/exchange/line_data_matrix.h"
#include "export/output_options.h"

#include "base/angles.h"
#include "processing/processing_state.h"
#include "util/parsing/text_fields.h"

#include <cmath>
#include <optional>
#include <stdexcept>

namespace orvex::output {

namespace {

using Value = std::optional<double>;

constexpr double kPi = kestrine::base::pi_as_stored;
constexpr float kMissingWindow = -9999.0f;

// One component of a station as its reading gave it.
struct RipComponent {
  bool present = false, use_res = false, use_ip = false;
  double dipole = 0, sp = 0, current = 0, vp = 0;
  double rho = 0;  // normalised; 0 when not formed
  bool rho_formed = false;
  float mx = 0;
  std::string block;  // the reading's electrode columns
  std::string cells;  // from the component cell to the count cell
};

class RipStationWriter {
 public:
  explicit RipStationWriter(ExchangeLine& line)
      : line_(line),
        ch_(line.channels),
        o_(line.run->options),
        columns_(exchange_columns(column_variant(line))),
        rules_(decay_cell_rules(o_)),
        n_(processing::current_window_set().NumWindows),
        station_(n_) {}

  void write() {
    write_column_text_header(line_, columns_);
    line_.at_stage(13);
    const LineDataMatrix& m = line_.data();
    const int32_t count = m.line_entry_count;
    if (o_.output_inversion_results != 0) {
      // Model values have no station sums: each reading's own line.
      for (int32_t p = 1; p <= count; ++p)
        write_to({ch_.xy, ch_.all_lines}, data_line(columns_, entry_at_position(m, p)));
      return;
    }
    for (int32_t p = 1; p <= count; ++p) {
      const LineEntry& e = entry_at_position(m, p);
      component_pass(e);
      if (rip_station_ends(m, p)) total_pass(e);
    }
  }

 private:
  const ExchangeColumn& column(const std::string& name) const {
    for (const ExchangeColumn& c : columns_)
      if (c.name == name) return c;
    throw std::logic_error("the RIP columns have no " + name);
  }
  std::string cell(const std::string& name, Value value) const {
    const ExchangeColumn& c = column(name);
    return value_cell(value, c.pattern, c.width, CellForm::Parted, line_.run->null_text);
  }
  bool resistivity_shown_for(const LineEntry& e) const {
    return e.UseReading != 0 || o_.output_average == 0 || o_.output_flag_values != 0;
  }
  // Contact resistance, standard deviation and count of the reading.
  std::string stack_cells(const LineEntry& e) const {
    std::string t;
    if (line_.run->hasCRx != 0) t += cell("CRx", contact_resistance_shown(e));
    return t + cell("SD", standard_deviation_shown(e.SD)) +
           cell("NumStack", stack_count(e, o_.output_average != 0));
  }
  std::string decay_cells(float mx, double vp, int32_t column, const WindowTable& table) const {
    std::string cells;
    encode_decay_data(mx, static_cast<float>(vp), column, table, line_.run->null_text, rules_,
                      cells);
    return cell("Mx", chargeability_shown(mx, rules_)) + cells;
  }

  void component_pass(const LineEntry& e) {
    RipComponent* c = e.Component == "Ex" ? &ex_ : e.Component == "Ey" ? &ey_ : nullptr;
    const int32_t table_column = c == &ey_ ? 1 : 0;
    RipComponent other;
    RipComponent& k = c != nullptr ? *c : other;
    k.present = true;
    k.use_res = e.UseRes != 0;
    k.use_ip = e.UseIP != 0;
    k.dipole = e.Dipole;
    k.sp = e.SelfPotential > -9990 ? e.SelfPotential : 0;
    k.current = e.TransmitterCurrent;
    k.vp = e.PrimaryVoltage;
    k.mx = static_cast<float>(e.Mx);
    k.block = electrode_block(columns_, e);
    Value rho = e.FormedResistivity;
    k.rho = 0;
    k.rho_formed = false;
    if (k.use_res) {
      // Normalised by the field at this reading's own electrodes; no voltage, no value.
      const double field = rip_primary_field(e).e;
      if (!missing_voltage(k.vp) && k.dipole != 0 && field > 0) {
        k.rho = std::fabs(k.vp / k.dipole) / field;
        k.rho_formed = true;
        rho = k.rho;
      } else {
        rho.reset();
      }
    }
    const Value shown = rho ? resistivity_shown(*rho, resistivity_shown_for(e)) : Value();
    k.cells = " " + util::pad_left(e.Component, 12) +
              cell("SP", self_potential_shown(e.SelfPotential)) +
              cell("I", e.TransmitterCurrent / 1000.0f) +
              cell("Vp", voltage_shown(e.PrimaryVoltage)) + cell("Res", shown) + stack_cells(e);
    if (c == nullptr) return;
    for (int32_t i = 1; i <= n_ && i <= e.window_table.rows(); ++i)
      station_(i, table_column) = k.use_ip ? e.window_table(i, 1) : kMissingWindow;
  }

  // The voltage of the component, none when missing.
  static Value voltage_of(const RipComponent& c) {
    return missing_voltage(c.vp) ? Value() : Value(std::fabs(c.vp));
  }

  void total_pass(const LineEntry& e) {
    if (!ex_.present && !ey_.present) return;  // a station of other components has no total
    const bool both = ex_.present && ey_.present;
    const bool both_res = ex_.present && ex_.use_res && ey_.present && ey_.use_res;
    const Value sp = e.SelfPotential > -9990 ? Value(both ? std::hypot(ex_.sp, ey_.sp)
                                                     : ey_.present && !ex_.present ? ey_.sp
                                                                                   : ex_.sp)
                                             : Value();
    const double current = both                          ? (ex_.current + ey_.current) / 2
                           : ey_.present && !ex_.present ? ey_.current
                                                         : ex_.current;
    Value vp_tot;
    if (both_res) {
      const Value x = voltage_of(ex_), y = voltage_of(ey_);
      vp_tot = x && y ? Value(std::hypot(*x, *y)) : x ? x : y;
    } else if (ey_.present && ey_.use_res) {
      vp_tot = voltage_of(ey_);
    } else {
      vp_tot = voltage_of(ex_);
    }
    const Value rho_tot =
        ex_.rho_formed || ey_.rho_formed ? Value(std::hypot(ex_.rho, ey_.rho)) : Value();
    const double vp_for_cells = vp_tot.value_or(kMissingWindow);
    const std::string total =
        "          Tot" + cell("SP", sp) + cell("I", static_cast<float>(current) / 1000.0f) +
        cell("Vp", vp_tot ? voltage_shown(*vp_tot) : Value()) +
        cell("Res", rho_tot ? resistivity_shown(*rho_tot, resistivity_shown_for(e)) : Value()) +
        stack_cells(e);

    scale_component(ex_, 0, both_res, vp_tot);
    scale_component(ey_, 1, both_res, vp_tot);
    if (ex_.present)
      write_to({ch_.xy, ch_.all_lines},
               ex_.block + ex_.cells + decay_cells(ex_.mx, vp_for_cells, 0, station_));
    if (ey_.present)
      write_to({ch_.xy, ch_.all_lines},
               ey_.block + ey_.cells + decay_cells(ey_.mx, vp_for_cells, 1, station_));

    WindowTable decay = e.window_table;
    const bool both_ip = ex_.present && ex_.use_ip && ey_.present && ey_.use_ip;
    for (int32_t i = 1; i <= n_ && i <= decay.rows(); ++i) {
      const float x = station_(i, 0), y = station_(i, 1);
      if (both_ip) {
        decay(i, 1) =
            missing_window_value(x) || missing_window_value(y) ? kMissingWindow : std::hypot(x, y);
      } else {
        // The one component whose IP is used; without one the total has no IP either.
        const float v = ey_.present && ey_.use_ip   ? y
                        : ex_.present && ex_.use_ip ? x
                                                    : kMissingWindow;
        decay(i, 1) = missing_window_value(v) ? kMissingWindow : std::fabs(v);
      }
    }
    float mx = 0, total_chargeability = 0;
    calculate_TD_chargeability(decay, mx, total_chargeability);
    write_to({ch_.tot, ch_.all_lines},
             electrode_block(columns_, e) + total + decay_cells(mx, vp_for_cells, 1, decay));
    ex_ = RipComponent{};
    ey_ = RipComponent{};
  }

  // The component's windows and Mx to the sign (and, with both components, the share)
  // of the total voltage; without its resistivity and IP its Mx is missing.
  void scale_component(RipComponent& c, int32_t table_column, bool both_res, const Value& vp_tot) {
    if (!c.present) return;
    if (!(c.use_ip && c.use_res)) {
      c.mx = -99999;
      return;
    }
    double s = c.vp < 0 ? -1 : 1;
    if (both_res && vp_tot && *vp_tot > 0 && !missing_voltage(c.vp)) s = std::fabs(c.vp) / *vp_tot;
    for (int32_t i = 1; i <= n_; ++i) {
      float& w = station_(i, table_column);
      if (!missing_window_value(w)) w = static_cast<float>(w * s);
    }
    if (c.mx > -9999) c.mx = static_cast<float>(c.mx * s);
  }

  ExchangeLine& line_;
  const ExchangeChannels& ch_;
  const OutputOptions& o_;
  const ExchangeColumnList columns_;
  const DecayCellRules rules_;
  const int32_t n_;
  // The station's windows: column 0 of its Ex reading, column 1 of its Ey reading.
  WindowTable station_;
  RipComponent ex_, ey_;
};

}  // namespace

RipPrimaryField rip_primary_field(double c1x, double c1y, double c2x, double c2y, double p1x,
                                  double p1y, double current) {
  const double r2 = std::pow((c2x - p1x) * (c2x - p1x) + (c2y - p1y) * (c2y - p1y), 1.5);
  const double r1 = std::pow((c1x - p1x) * (c1x - p1x) + (c1y - p1y) * (c1y - p1y), 1.5);
  RipPrimaryField f;
  // A receiver on a current electrode has no field to normalise by.
  if (!(r1 > 0) || !(r2 > 0)) return f;
  f.ex = current * (p1x - c2x) / 2 / kPi / r2 - current * (p1x - c1x) / 2 / kPi / r1;
  f.ey = current * (p1y - c2y) / 2 / kPi / r2 - current * (p1y - c1y) / 2 / kPi / r1;
  f.e = std::hypot(f.ex, f.ey);
  return f;
}

RipPrimaryField rip_primary_field(const LineEntry& r) {
  return rip_primary_field(r.MapC1X, r.MapC1Y, r.MapC2X, r.MapC2Y, r.MapP1X, r.MapP1Y,
                           r.TransmitterCurrent);
}

bool rip_station_ends(const LineDataMatrix& m, int32_t position) {
  if (position >= m.line_entry_count) return true;
  const LineEntry& e = entry_at_position(m, position);
  const LineEntry& next = entry_at_position(m, position + 1);
  return next.TxLine != e.TxLine || next.RxLineNumber > e.RxLineNumber;
}

void write_rip_line(ExchangeLine& line) { RipStationWriter(line).write(); }

}  // namespace orvex::output
