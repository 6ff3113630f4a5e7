#include "export/exchange/column_list.h"

#include "export/exchange/column_cells.h"
#include "export/exchange/column_headings.h"
#include "export/output_format_code.h"
#include "export/selection/output_selection_state.h"

#include "db/readings/survey_types.h"
#include "processing/processing_state.h"
#include "util/dates/date_text.h"
#include "util/parsing/text_fields.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

namespace orvex::output {

namespace {

using db::SurveyType;
using Value = std::optional<double>;
using ValueOf = std::function<Value(const LineEntry&)>;

// One electrode of a reading: its heading digit and its fields.
struct ElectrodeFields {
  const char* name;  // "C1"
  bool current;      // a current electrode (its headings take the current prefix)
  char digit;        // '1' or '2'
  double LineEntry::*station;
  double LineEntry::*x;
  double LineEntry::*y;
  double LineEntry::*z;
};

constexpr ElectrodeFields kElectrodes[] = {
    {"C1", true, '1', &LineEntry::C1, &LineEntry::C1X, &LineEntry::C1Y, &LineEntry::C1Z},
    {"C2", true, '2', &LineEntry::C2, &LineEntry::C2X, &LineEntry::C2Y, &LineEntry::C2Z},
    {"P1", false, '1', &LineEntry::P1, &LineEntry::P1X, &LineEntry::P1Y, &LineEntry::P1Z},
    {"P2", false, '2', &LineEntry::P2, &LineEntry::P2X, &LineEntry::P2Y, &LineEntry::P2Z},
};

// Electrode positions, stations and dipole lengths to the centimetre: a line of 0.25 m
// electrodes keeps its 0.75 m.
constexpr const char* kPosition = "0.00";

// The pieces with a blank before the first one, where the name line parts two groups.
std::vector<std::string> parted(std::vector<std::string> pieces, bool blank) {
  if (blank && !pieces.empty()) pieces.front() = " " + pieces.front();
  return pieces;
}

class ColumnListBuilder {
 public:
  explicit ColumnListBuilder(const ColumnVariant& variant)
      : v_(std::make_shared<const ColumnVariant>(variant)) {}

  ExchangeColumnList build() {
    if (v_->format_code == code_number(OutputFormatCode::AsegEsf)) esf_start();
    if (v_->map) {
      map_electrodes();
    } else if (csem()) {
      local_csem_electrodes();
    } else {
      local_electrodes();
    }
    if (rip() && !v_->inversion) {
      rip_values();
    } else {
      values();
    }
    return std::move(columns_);
  }

 private:
  bool rip() const { return v_->survey_type == SurveyType::Rip; }
  bool csem() const { return v_->survey_type == SurveyType::Csem; }
  bool gdf() const { return v_->format_code == code_number(OutputFormatCode::AsegGdf); }
  bool frequency() const { return v_->data_type == db::DataType::FrequencyDomain; }
  bool remote_c2() const {
    const int32_t t = v_->survey_type;
    return t == SurveyType::PoleDipole || t == SurveyType::PolePole ||
           t == SurveyType::DownholePolePole;
  }
  bool remote_p2() const {
    const int32_t t = v_->survey_type;
    return t == SurveyType::PolePole || t == SurveyType::DownholePolePole ||
           t == SurveyType::DipolePole;
  }
  const std::string& prefix(const ElectrodeFields& e) const {
    return e.current ? v_->current_prefix : v_->potential_prefix;
  }

  // In map coordinates the second electrode of a remote pair has no position of its own
  // when it stands where the first one does or fixed electrodes are ignored.
  std::function<bool(const LineEntry&)> map_null_rule(std::size_t electrode) const {
    const auto v = v_;
    if (electrode == 1 && remote_c2())
      return [v](const LineEntry& e) { return v->ignore_fixed || e.C2 == e.C1; };
    if (electrode == 3 && remote_p2())
      return [v](const LineEntry& e) { return v->ignore_fixed || e.P2 == e.P1; };
    return nullptr;
  }
  // In the local grid it has none when fixed electrodes are ignored, nor ever downhole.
  bool local_null(std::size_t electrode) const {
    const int32_t t = v_->survey_type;
    if (t == SurveyType::DownholePolePole) return electrode == 1 || electrode == 3;
    if (!v_->ignore_fixed) return false;
    if (electrode == 1) return t == SurveyType::PoleDipole || t == SurveyType::PolePole;
    if (electrode == 3) return t == SurveyType::PolePole || t == SurveyType::DipolePole;
    return false;
  }

  void add(std::string name, std::string heading, int32_t width, std::string pattern,
           ColumnCell cell) {
    columns_.push_back({std::move(name), std::move(heading), width, std::move(pattern), in_block_,
                        std::move(cell)});
    first_column_ = false;
  }
  void number(std::string name, std::string heading, int32_t width, std::string pattern,
              CellForm form, ValueOf value) {
    const auto v = v_;
    ColumnCell cell = [v, width, pattern, form, value](const LineEntry& e) {
      return value_cell(value(e), pattern, width, form, v->null_text);
    };
    add(std::move(name), std::move(heading), width, std::move(pattern), std::move(cell));
  }
  void field(std::string name, std::string heading, int32_t width, std::string pattern,
             CellForm form, double LineEntry::*member) {
    number(std::move(name), std::move(heading), width, std::move(pattern), form,
           [member](const LineEntry& e) { return Value(e.*member); });
  }
  void text(std::string name, std::string heading, std::string LineEntry::*member,
            int32_t width = 11) {
    add(std::move(name), std::move(heading), width, "",
        [member, width](const LineEntry& e) { return text_cell(e.*member, width); });
  }
  // The first electrode column has no blank before it.
  CellForm next_form() const { return first_column_ ? CellForm::Bare : CellForm::Parted; }
  int32_t next_width() const { return next_form() == CellForm::Bare ? 10 : 11; }

  // The ASEG ESF line and station in front of every line.
  void esf_start() {
    in_block_ = true;
    field("Line", "      Line", 11, "0", CellForm::Trailed, &LineEntry::RxLineNumber);
    // The station keeps its decimals: a plot point between two stakes is not a stake.
    field("Station", "    Station ", 11, "0.00", CellForm::Trailed, &LineEntry::PlotPoint);
    // Its cells end in a blank: the electrode columns begin without one.
    first_column_ = true;
  }

  // A coordinate of an electrode, or the null text under its rule.
  void coordinate(std::string name, std::string heading, std::string pattern,
                  double LineEntry::*member, std::function<bool(const LineEntry&)> null_rule) {
    const CellForm form = next_form();
    const int32_t width = next_width();
    number(std::move(name), std::move(heading), width, std::move(pattern), form,
           [member, null_rule](const LineEntry& e) {
             return null_rule && null_rule(e) ? Value() : Value(e.*member);
           });
  }

  void line_columns(const std::vector<std::string>& headings) {
    if (gdf()) {
      // The definition declares the fields as wide as the widest label, so none is cut.
      const int32_t width = std::max(v_->line_label_width, kLineLabelWidth) + 1;
      text("TxLine", headings[0], &LineEntry::TxLine, width);
      text("Tx2Line", headings[1], &LineEntry::Tx2Line, width);
      text("RxLine", headings[2], &LineEntry::RxLine, width);
      text("Rx2Line", headings[3], &LineEntry::Rx2Line, width);
    } else if (rip()) {
      text("TxLine", "     TxLine", &LineEntry::TxLine);
      field("RxLineNumber", "     RxLine", 11, "0", CellForm::Parted, &LineEntry::RxLineNumber);
    } else {
      field("TxLineNumber", headings[0], 11, "0", CellForm::Parted, &LineEntry::TxLineNumber);
      field("Tx2LineNumber", headings[1], 11, "0", CellForm::Parted, &LineEntry::Tx2LineNumber);
      field("RxLineNumber", headings[2], 11, "0", CellForm::Parted, &LineEntry::RxLineNumber);
      field("Rx2LineNumber", headings[3], 11, "0", CellForm::Parted, &LineEntry::Rx2LineNumber);
    }
  }

  void map_electrodes() {
    in_block_ = true;
    const int32_t k = v_->elevations ? 3 : 2;
    for (std::size_t i = 0; i < 4; ++i) {
      const ElectrodeFields& e = kElectrodes[i];
      // Without inversion results a blank parts the electrodes' groups.
      const std::vector<std::string> h = parted(
          electrode_xyz_pieces(k, prefix(e), std::string(1, e.digit)), i > 0 && !v_->inversion);
      const auto null_rule = map_null_rule(i);
      coordinate(std::string(e.name) + "X", h[0], kPosition, e.x, null_rule);
      coordinate(std::string(e.name) + "Y", h[1], kPosition, e.y, null_rule);
      if (v_->elevations) coordinate(std::string(e.name) + "Z", h[2], "0.00", e.z, null_rule);
    }
    if (csem()) {
      text("Component", "      Cmp", &LineEntry::Component);
      in_block_ = false;
      return;
    }
    line_columns({"    Tx1Line", "    Tx2Line", "    Rx1Line", "    Rx2Line"});
    const char* station_headings[] = {"   C1", "         C2", "         P1", "         P2"};
    for (std::size_t i = 0; i < 4; ++i) {
      const ElectrodeFields& e = kElectrodes[i];
      const auto null_rule = map_null_rule(i);
      // Written without a blank of its own: the value keeps one blank before it.
      const CellForm form = i == 0 ? CellForm::Led : CellForm::Parted;
      const double LineEntry::*station = e.station;
      number(e.name, station_headings[i], i == 0 ? 10 : 11, kPosition, form,
             [station, null_rule](const LineEntry& r) {
               return null_rule && null_rule(r) ? Value() : Value(r.*station);
             });
    }
    if (rip()) {
      field("MapPlotPointX", "     PltPtX", 11, "0.00", CellForm::Parted,
            &LineEntry::MapPlotPointX);
      field("MapPlotPointY", "     PltPtY", 11, "0.00", CellForm::Parted,
            &LineEntry::MapPlotPointY);
    } else {
      closing_columns(v_->inversion ? "   RxDipole" : "         RxDipole");
      field("MapPlotPointX", "     PltPtX", 11, "0.00", CellForm::Parted,
            &LineEntry::MapPlotPointX);
      field("MapPlotPointY", "     PltPtY", 11, "0.00", CellForm::Parted,
            &LineEntry::MapPlotPointY);
    }
    in_block_ = false;
  }

  void closing_columns(std::string rx_dipole_heading) {
    number("RxDipole", std::move(rx_dipole_heading), 11, kPosition, CellForm::Parted,
           [](const LineEntry& e) { return Value(e.RxDipole); });
    field("PlotPoint", "      PltPt", 11, "0.00", CellForm::Parted, &LineEntry::PlotPoint);
    field("NLevel", "     Nlevel", 11, "0.0", CellForm::Parted, &LineEntry::NLevel);
  }

  // CSEM in the local grid: per electrode its station and line number, the line number
  // first when the transmitter line runs east-west.
  void local_csem_electrodes() {
    in_block_ = true;
    const int32_t k = v_->elevations ? 3 : 2;
    const double LineEntry::*line_numbers[] = {&LineEntry::TxLineNumber, &LineEntry::TxLineNumber,
                                               &LineEntry::RxLineNumber, &LineEntry::RxLineNumber};
    for (std::size_t i = 0; i < 4; ++i) {
      const ElectrodeFields& e = kElectrodes[i];
      const std::vector<std::string> h =
          parted(electrode_xyz_pieces(k, prefix(e), std::string(1, e.digit)), i > 0);
      const double LineEntry::*station = e.station;
      const double LineEntry::*line = line_numbers[i];
      for (int part = 0; part < 2; ++part) {
        const CellForm form = next_form();
        const int32_t width = next_width();
        const auto v = v_;
        ColumnCell cell = [v, station, line, part, form, width](const LineEntry& r) {
          const char last = r.TxLine.empty() ? 'N' : r.TxLine.back();
          const bool station_first = last == 'N' || last == 'S';
          const bool is_station = (part == 0) == station_first;
          return is_station ? value_cell(r.*station, kPosition, width, form, v->null_text)
                            : value_cell(r.*line, "0", width, form, v->null_text);
        };
        add(std::string(e.name) + (part == 0 ? "X" : "Y"), h[static_cast<std::size_t>(part)], width,
            kPosition, std::move(cell));
      }
      if (v_->elevations) field(std::string(e.name) + "Z", h[2], 11, "0.00", CellForm::Parted, e.z);
    }
    const std::vector<std::string> c1 = parted(electrode_xyz_pieces(2, "MapC", "1"), true);
    const std::vector<std::string> c2 = parted(electrode_xyz_pieces(2, "MapC", "2"), true);
    const std::vector<std::string> p = parted(electrode_xyz_pieces(2, " MapP", ""), true);
    field("MapC1X", c1[0], 14, kPosition, CellForm::Parted, &LineEntry::MapC1X);
    field("MapC1Y", c1[1], 14, kPosition, CellForm::Parted, &LineEntry::MapC1Y);
    field("MapC2X", c2[0], 14, kPosition, CellForm::Parted, &LineEntry::MapC2X);
    field("MapC2Y", c2[1], 14, kPosition, CellForm::Parted, &LineEntry::MapC2Y);
    field("MapP1X", p[0], 14, kPosition, CellForm::Parted, &LineEntry::MapP1X);
    field("MapP1Y", p[1], 14, kPosition, CellForm::Parted, &LineEntry::MapP1Y);
    text("Component", "      Cmp", &LineEntry::Component);
    in_block_ = false;
  }

  void local_electrodes() {
    in_block_ = true;
    const std::string a = v_->east_west ? "Y" : "X";
    const std::string b = v_->east_west ? "X" : "Y";
    const std::vector<std::string> ca = electrode_name_pieces(v_->current_prefix, a);
    const std::vector<std::string> pa =
        parted(electrode_name_pieces(v_->potential_prefix, a), true);
    const std::vector<std::string> stations[] = {ca, ca, pa, pa};
    for (std::size_t i = 0; i < 4; ++i) {
      const bool null = local_null(i);
      coordinate(kElectrodes[i].name, stations[i][i % 2], kPosition, kElectrodes[i].station,
                 null ? std::function<bool(const LineEntry&)>([](const LineEntry&) { return true; })
                      : nullptr);
    }
    // Where the name line parts the receiver line names from the transmitter ones.
    const bool blank_before_rx_lines = v_->inversion ? v_->east_west : !v_->elevations;
    const std::vector<std::string> cb = parted(electrode_name_pieces(v_->current_prefix, b), true);
    const std::vector<std::string> pb =
        parted(electrode_name_pieces(v_->potential_prefix, b), blank_before_rx_lines);
    line_columns({cb[0], cb[1], pb[0], pb[1]});
    if (v_->elevations) {
      const std::vector<std::string> cz =
          parted(electrode_name_pieces(v_->current_prefix, "Z"), true);
      const std::vector<std::string> pz =
          parted(electrode_name_pieces(v_->potential_prefix, "Z"), true);
      const std::vector<std::string> z[] = {cz, cz, pz, pz};
      for (std::size_t i = 0; i < 4; ++i) {
        const ElectrodeFields& e = kElectrodes[i];
        const double LineEntry::*member = e.z;
        const bool null = local_null(i);
        number(std::string(e.name) + "Z", z[i][i % 2], 11, "0.00", CellForm::Parted,
               [member, null](const LineEntry& r) { return null ? Value() : Value(r.*member); });
      }
    }
    if (rip()) {
      field("MapPlotPointX", "     PltPtX", 11, "0.00", CellForm::Parted,
            &LineEntry::MapPlotPointX);
      field("MapPlotPointY", "     PltPtY", 11, "0.00", CellForm::Parted,
            &LineEntry::MapPlotPointY);
    } else {
      closing_columns(v_->inversion && v_->elevations ? "   RxDipole" : "    RxDipole");
    }
    in_block_ = false;
  }

  // The cells shared by the survey types: self potential, current, voltage, resistivity.
  void sp_column() {
    number("SP", "         SP", 11, "0.000", CellForm::Parted,
           [](const LineEntry& e) { return self_potential_shown(e.SelfPotential); });
  }
  // The current in A to six significant digits, in the column's width: a current of a
  // fraction of a milliampere keeps its digits.
  void current_column() {
    number("I", "          I", 11, "0.00000E+0", CellForm::Parted, [](const LineEntry& e) {
      return Value(static_cast<double>(e.TransmitterCurrent) / 1000.0);
    });
  }
  void voltage_column() {
    number("Vp", "           Vp", 13, "0.0000", CellForm::Parted,
           [](const LineEntry& e) { return voltage_shown(e.PrimaryVoltage); });
  }
  void resistivity_column() {
    const auto v = v_;
    number("Res", "        Res", 11, "0.00", CellForm::Parted, [v](const LineEntry& e) {
      return resistivity_shown(e.FormedResistivity,
                               e.UseReading != 0 || !v->average || v->flag_values);
    });
  }
  void mx_column(std::string heading) {
    const auto v = v_;
    const DecayCellRules rules{v->positive_mx_only, v->flag_values, v->secondary};
    number("Mx", std::move(heading), 11, "0.00", CellForm::Parted,
           [rules](const LineEntry& e) { return chargeability_shown(e.Mx, rules); });
  }
  void stack_columns(std::string crx_heading) {
    if (v_->has_crx)
      number("CRx", std::move(crx_heading), 11, "0.0", CellForm::Parted,
             [](const LineEntry& e) { return contact_resistance_shown(e); });
    number("SD", "         SD", 11, "0.0000", CellForm::Parted,
           [](const LineEntry& e) { return standard_deviation_shown(e.SD); });
    const auto v = v_;
    number("NumStack", "   Nstack", 9, "0", CellForm::Parted,
           [v](const LineEntry& e) { return Value(stack_count(e, v->average)); });
  }
  void window_columns() {
    const auto v = v_;
    const DecayCellRules rules{v->positive_mx_only, v->flag_values, v->secondary};
    for (int32_t i = 1; i <= v_->window_count; ++i) {
      const std::string n = std::to_string(i);
      add("IP" + n, (i < 10 ? "         IP" : "        IP") + n, 12, "0.00000",
          [v, rules, i](const LineEntry& e) {
            if (i > e.window_table.rows()) return null_cell(v->null_text, 12);
            return decay_window_cell(static_cast<float>(e.Mx), static_cast<float>(e.PrimaryVoltage),
                                     1, e.window_table, i, v->null_text, rules);
          });
    }
  }

  void values() {
    const bool inv = v_->inversion;
    if (!inv && !csem()) sp_column();
    current_column();
    if (!csem()) {
      voltage_column();
      resistivity_column();
    }
    // Frequency-domain readings carry their phase where time-domain ones carry Mx.
    if (!rip() && !csem()) mx_column(!inv && frequency() ? "        Phz" : "         Mx");
    if (!inv && !csem()) stack_columns(frequency() ? "      CRx" : "        CRx");
    if (inv) model_columns();
    if (inv) return;
    if (!frequency()) {
      if (v_->emc) emc_columns();
      if (v_->flag_values) {
        date_columns();
        use_flag_columns();
      } else if (gdf() && !v_->average) {
        // The definition of an ASEG GDF record names the use flags of readings not
        // averaged, so its data lines carry them.
        use_flag_columns();
      }
      window_columns();
    } else if (csem()) {
      frequency_columns();
    }
  }

  void model_columns() {
    number("AppResModel", "      ResMod", 11, "0.00", CellForm::Parted, [](const LineEntry& e) {
      return e.UseReading != 0 && e.ApparentResistivityModel > 0.1
                 ? Value(e.ApparentResistivityModel)
                 : Value();
    });
    number("IPModel", "      MxMod", 11, "0.00", CellForm::Parted,
           [](const LineEntry& e) { return e.MxModel > -9999 ? Value(e.MxModel) : Value(); });
    number("AppResDiff", "    ResDiff", 11, "0.00", CellForm::Parted, [](const LineEntry& e) {
      return e.UseReading != 0 && e.ApparentResistivityModel > 0.1
                 ? Value(e.ApparentResistivityModel - e.FormedResistivity)
                 : Value();
    });
    number("IPDiff", "     MxDiff", 11, "0.00", CellForm::Parted, [](const LineEntry& e) {
      return e.MxModel > -9999 ? Value(e.MxModel - e.Mx) : Value();
    });
    const bool narrow = !v_->map && v_->east_west && v_->elevations;
    number("AppResError", narrow ? "    ResErr" : "     ResErr", 11, "0.0", CellForm::Parted,
           [](const LineEntry& e) {
             const double model = e.ApparentResistivityModel, rho = e.FormedResistivity;
             return model > 0 && e.UseReading != 0 && rho > 0 ? Value((model - rho) / rho * 100)
                                                              : Value();
           });
    // An Mx of 0 has no relative error: the cell is missing, not infinite.
    number("IPError", "      MxErr", 11, "0.0", CellForm::Parted, [](const LineEntry& e) {
      return e.MxModel > -9999 && e.Mx > -9999 && e.Mx != 0 ? Value((e.MxModel - e.Mx) / e.Mx * 100)
                                                            : Value();
    });
    number("AppResZ", "       ResZ", 11, "0.0000", CellForm::Parted, [](const LineEntry& e) {
      return e.ResZ > -9999 && e.UseReading != 0 ? Value(e.ResZ) : Value();
    });
    number("IPZ", "        MxZ", 11, "0.000", CellForm::Parted,
           [](const LineEntry& e) { return e.MxZ > -9999 ? Value(e.MxZ) : Value(); });
  }

  void emc_columns() {
    auto telluric = [](const LineEntry& e) {
      return e.TelluricAmplitude > -9990 && e.PrimaryVoltage != 0;
    };
    number("TRat", "       TRat", 11, "0.00", CellForm::Parted, [telluric](const LineEntry& e) {
      return telluric(e) ? Value(std::fabs(e.TelluricAmplitude / e.PrimaryVoltage)) : Value();
    });
    number("TAmp", "       TAmp", 11, "0.00", CellForm::Parted, [telluric](const LineEntry& e) {
      return telluric(e) ? Value(e.TelluricAmplitude) : Value();
    });
    number("RDecay", "     RDecay", 11, "0.0000", CellForm::Parted,
           [](const LineEntry& e) { return e.RateOfDecay > 0 ? Value(e.RateOfDecay) : Value(); });
    number("ADecay", "    ADecay", 11, "0.0000", CellForm::Parted,
           [](const LineEntry& e) { return e.AreaOfDecay > 0 ? Value(e.AreaOfDecay) : Value(); });
    number("Tau", "        Tau", 11, "0.0000", CellForm::Parted,
           [](const LineEntry& e) { return e.Tau > 0 ? Value(e.Tau) : Value(); });
  }

  void date_columns() {
    add("ReadingDate", " ReadingDate", 12, "", [](const LineEntry& e) {
      return util::pad_left(util::numeric_date_text(e.ReadingDateTime), 12);
    });
    add("ReadingTime", " ReadingTime", 12, "", [](const LineEntry& e) {
      return util::pad_left(util::hours_minutes_seconds_text(e.ReadingDateTime), 12);
    });
  }

  void use_flag_columns() {
    auto flag = [](int16_t LineEntry::*member) {
      return [member](const LineEntry& e) {
        return std::string(e.*member != 0 ? "       1" : "       0");
      };
    };
    add("UseData", " UseData", 8, "0", flag(&LineEntry::UseReading));
    add("UseRes", "  UseRes", 8, "0", flag(&LineEntry::UseRes));
    add("UseIP", "   UseIP", 8, "0", flag(&LineEntry::UseIP));
  }

  // CSEM spectra: from the second frequency on, the apparent resistivity and the two
  // parts (times 1000) of each.
  void frequency_columns() {
    const auto v = v_;
    for (int32_t k = 1; k + 1 <= v_->window_count; ++k) {
      const int32_t i = k + 1;
      const std::string n = std::to_string(k);
      auto part = [v, i](int32_t column, bool scaled) {
        return [v, i, column, scaled](const LineEntry& e) {
          if (i > e.window_table.rows()) return null_cell(v->null_text, 13);
          const float w = e.window_table(i, column);
          if (!scaled)
            return w > 0 ? value_cell(w, "0.0000E+00", 13, CellForm::Parted, v->null_text)
                         : null_cell(v->null_text, 13);
          // A frequency without a value is missing, not the marker times 1000.
          if (missing_window_value(w)) return null_cell(v->null_text, 13);
          return value_cell(w * 1000.0, "0.0000E+00", 13, CellForm::Parted, v->null_text);
        };
      };
      add("AppRho" + n, "      AppRho" + n, 13, "0.0000E+00", part(3, false));
      add("Real" + n, (k < 10 ? "        Real" : "       Real") + n, 13, "0.0000E+00",
          part(1, true));
      add("Imag" + n, (k < 10 ? "        Imag" : "       Imag") + n, 13, "0.0000E+00",
          part(2, true));
    }
  }

  // The RIP station lines: the component, the values of the station (its line writer
  // fills them), then Mx and the windows after the stack count.
  void rip_values() {
    add("Component", "    Component", 13, "",
        [](const LineEntry& e) { return " " + util::pad_left(e.Component, 12); });
    const char* headings[][2] = {{"SP", "         SP"},
                                 {"I", "          I"},
                                 {"Vp", "           Vp"},
                                 {"Res", "        Res"}};
    const int32_t widths[] = {11, 11, 13, 11};
    const char* patterns[] = {"0.000", "0.000", "0.0000", "0.00"};
    for (std::size_t i = 0; i < 4; ++i)
      columns_.push_back({headings[i][0], headings[i][1], widths[i], patterns[i], false, {}});
    if (v_->has_crx) columns_.push_back({"CRx", "        CRx", 11, "0.0", false, {}});
    columns_.push_back({"SD", "         SD", 11, "0.0000", false, {}});
    columns_.push_back({"NumStack", "   Nstack", 9, "0", false, {}});
    columns_.push_back({"Mx", "         Mx", 11, "0.00", false, {}});
    for (int32_t i = 1; i <= v_->window_count; ++i) {
      const std::string n = std::to_string(i);
      columns_.push_back(
          {"IP" + n, (i < 10 ? "         IP" : "        IP") + n, 12, "0.00000", false, {}});
    }
  }

  std::shared_ptr<const ColumnVariant> v_;
  ExchangeColumnList columns_;
  bool in_block_ = false;
  bool first_column_ = true;
};

}  // namespace

ExchangeColumnList exchange_columns(const ColumnVariant& variant) {
  return ColumnListBuilder(variant).build();
}

std::string name_line(const ExchangeColumnList& columns) {
  std::string line;
  for (const ExchangeColumn& c : columns) line += c.heading;
  return line;
}

std::string electrode_block(const ExchangeColumnList& columns, const LineEntry& reading) {
  std::string line;
  for (const ExchangeColumn& c : columns) {
    if (!c.electrode_block) break;
    line += c.cell(reading);
  }
  return line;
}

std::string data_line(const ExchangeColumnList& columns, const LineEntry& reading) {
  std::string line;
  for (const ExchangeColumn& c : columns) {
    if (!c.cell)
      throw std::logic_error("the column " + c.name + " is written by the lines of its own writer");
    line += c.cell(reading);
  }
  return line;
}

ColumnVariant column_variant(std::string_view Rxch, bool hasCRx, bool doFlagValues,
                             std::string_view null_text, const OutputElevationList& elevations,
                             const OutputOptions& o, ColumnTypes types) {
  ColumnVariant v;
  v.format_code = o.format_code;
  v.survey_type = types.survey_type;
  v.data_type = types.data_type;
  v.map = o.coordinate_mode == 1;
  v.elevations = elevations.count > 1 && o.use_elevations == 1;
  v.inversion = o.output_inversion_results != 0;
  v.flag_values = doFlagValues;
  v.emc = o.output_emc != 0;
  v.average = o.output_average != 0;
  v.positive_mx_only = o.positive_mx_only != 0;
  v.secondary = o.output_secondary != 0;
  v.has_crx = hasCRx;
  v.east_west = !Rxch.empty() && (Rxch.back() == 'E' || Rxch.back() == 'W');
  v.null_text = std::string(null_text);
  v.current_prefix = o.geosoft_current_prefix;
  v.potential_prefix = o.geosoft_potential_prefix;
  v.window_count = processing::current_window_set().NumWindows;
  return v;
}

ColumnVariant column_variant(const ExchangeLine& line) {
  ColumnVariant v = column_variant(
      line.Rxch, line.run->hasCRx != 0, line.run->options.output_flag_values != 0,
      line.run->null_text, line.elevations != nullptr ? *line.elevations : OutputElevationList{},
      line.run->options, {line.run->survey_type, line.run->data_type});
  v.format_code = code_number(line.run->code);
  v.ignore_fixed = line.run->ignore_fixed_electrodes != 0;
  if (line.run->elevations) v.elevations = *line.run->elevations;
  v.line_label_width = line.run->line_label_width;
  return v;
}

void setup_geosoft_name_line(const std::string& Rxch, int16_t hasCRx, int16_t doFlagValues,
                             const OutputElevationList& elevations, const OutputOptions& o,
                             ColumnTypes types, std::string& chline) {
  chline = name_line(exchange_columns(
      column_variant(Rxch, hasCRx != 0, doFlagValues != 0, kStarNullText, elevations, o, types)));
}

void format_electrode_columns(const LineEntry& reading, const std::string& null_text,
                              const OutputElevationList& elevations, const OutputOptions& o,
                              ColumnTypes types, std::string& columns) {
  // The block's cells do not depend on the receiver label; only its headings do.
  const ColumnVariant v =
      column_variant("", false, o.output_flag_values != 0, null_text, elevations, o, types);
  columns = electrode_block(exchange_columns(v), reading);
}

}  // namespace orvex::output
