#include "export/ubc3d/dcip3d/dcip3d_obs_files.h"

#include "base/angles.h"
#include "dao/bulk_write.h"
#include "base/numbers.h"
#include "base/text.h"
#include "db/readings/geometric_factor.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "debuglog/ignore_failure.h"
#include "errors/error_report.h"
#include "export/inversion_locations_table.h"
#include "export/output_file.h"
#include "export/output_progress.h"
#include "export/output_window_state.h"
#include "export/selection/output_geometry_helpers.h"
#include "export/selection/output_selection_state.h"
#include "export/ubc3d/dcip3d/dcip3d_fields.h"
#include "paths/path_names.h"
#include "util/dates/date_text.h"
#include "util/numbers/number_format.h"
#include "util/parsing/text_fields.h"
#include "util/runtime/event_pump.h"
#include "util/runtime/program_version.h"
#include "util/util_state.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace orvex::output {

namespace {

constexpr double kPi = kestrine::base::pi_as_stored;
constexpr std::string_view kLookupHeader =
    "      TxLine      RxLine     Tx2Line     Rx2Line          C1          C2          P1          "
    "P2";

// One working electrode: its station, position and depth, and whether its elevation
// was taken from its depth.
struct Dcip3dElectrode {
  double station = 0, x = 0, y = 0, z = 0, depth = 0;
  bool buried = false;
};

// v to the nearest multiple of step, halves to the even multiple.
double to_step(double v, double step) {
  if (!(step > 0)) return v;
  const double q = kestrine::base::round_half_even(v / step);
  if (!(std::fabs(q) <= std::numeric_limits<int32_t>::max()))
    throw std::overflow_error("Overflow while moving an electrode to the mesh");
  return q * step;
}

std::string whole_text(int64_t n) { return std::to_string(n); }

// A chargeability at or below this is the missing marker, no value to invert: the IP
// files leave it out, as they leave out a record whose IP was rejected.
constexpr double kMissingIp = -999;
bool ip_value(const OutputReadingRecord& r) { return r.UseIP != 0 && r.Mx > kMissingIp; }
// The DC datum is the mean Vp / current of the readings whose resistivity is in use, as
// the 2-D writers average their usable repeats; a record whose usable readings hold no
// voltage has none.
bool dc_value(const OutputReadingRecord& r) { return r.UseRes != 0 && r.NormalisedVpCount > 0; }

// The files of a run, each closed with what it holds when the run ends, however.
class Dcip3dRunFiles {
 public:
  std::optional<OutputFile> dc, vp_lookup, vp_import, ip, ip_lookup, vs_import;

  // Puts every open file in place with what was written.
  void close_all() {
    for (std::optional<OutputFile>* f :
         {&dc, &vp_lookup, &vp_import, &ip, &ip_lookup, &vs_import}) {
      if (!f->has_value()) continue;
      (*f)->finish();
      f->reset();
    }
  }
  // After a failure: what was written stays on disk; a file that cannot be closed is
  // noted, the failure itself is what the user is shown.
  void close_after_failure() {
    for (std::optional<OutputFile>* f :
         {&dc, &vp_lookup, &vp_import, &ip, &ip_lookup, &vs_import}) {
      if (!f->has_value()) continue;
      kestrine::debuglog::ignore_failure("the UBC 3-D run already failed and reports that failure",
                                         [&] { (*f)->finish(); });
      f->reset();
    }
  }
};

class Dcip3dObsRun {
 public:
  Dcip3dObsRun(const std::filesystem::path& folder, OutputSelectionState& selection, float depthMin,
               float depthMax, bool resistivity_only, int32_t survey_type, const OutputOptions& o,
               const std::function<double()>& now)
      : selection_(selection),
        now_(now),
        options_(o),
        folder_(folder),
        resistivity_only_(resistivity_only),
        downhole_pole_pole_(survey_type == static_cast<int32_t>(db::SurveyType::DownholePolePole)),
        use_depths_(options_.use_downhole_depths != 0),
        use_elevations_(options_.use_elevations != 0),
        vp_sign_from_geometry_(o.errors.fix_vp_sign != 0),
        depth_range_(depthMin < depthMax),
        depth_mode_(depth_range_ && (use_depths_ || downhole_pole_pole_)),
        z_output_(depth_range_ && use_depths_) {}

  void open_files(std::string& chlkup) {
    const Dcip3dObsFileNames names = dcip3d_obs_file_names(output_window_state().ubc3d_definitions);
    const std::string heading = "!IP data 3D inversion data file from " +
                                kestrine::paths::file_base_name(db::survey_database().path) +
                                " created on " + util::numeric_date_time_text(now_());
    chlkup = dcip3d_coordinate_header(depth_mode_);

    files_.dc.emplace(folder_ / names.dc);
    files_.dc->write_line(heading);
    files_.dc->write_line("!DC voltages");
    files_.vp_lookup.emplace(folder_ / "VP_electrodes_lookup.dat");
    files_.vp_lookup->write_line(std::string(kLookupHeader) + chlkup + "      AppRes");
    files_.vp_import.emplace(folder_ / "VP_data_import.dat");
    if (resistivity_only_) return;
    files_.ip.emplace(folder_ / names.ip);
    files_.ip->write_line(heading);
    files_.ip->write_line("!chargeabilities");
    files_.ip->write_line("IPTYPE=1");
    files_.ip_lookup.emplace(folder_ / "IP_electrodes_lookup.dat");
    files_.ip_lookup->write_line(std::string(kLookupHeader) + chlkup + "          Mx");
    files_.vs_import.emplace(folder_ / "VS_data_import.dat");
  }

  void walk(int32_t& numres, int32_t& numip, int32_t& numResTot, int32_t& numIPTot) {
    numResTot = 0;
    numIPTot = 0;
    const int32_t count = selection_.output_reading_count;
    int32_t i = 1;
    while (true) {
      numres = 0;
      numip = 0;
      yield_();
      if (i > count) return;
      const OutputReadingRecord& first = output_record(selection_, i);
      if (first.UseReading == 0) {
        ++i;
        continue;
      }
      Dcip3dElectrode c1{first.C1, first.C1X, first.C1Y, first.C1Z, first.C1Depth};
      Dcip3dElectrode c2{first.C2, first.C2X, first.C2Y, first.C2Z, first.C2Depth};
      adjust_for_depth(c1);
      adjust_for_depth(c2);
      count_record(first, numres, numip);
      int32_t j = i + 1;
      for (; j <= count; ++j) {
        yield_();
        const OutputReadingRecord& r = output_record(selection_, j);
        if (!same_transmitter(r, first)) break;
        if (r.UseReading != 0) count_record(r, numres, numip);
      }
      write_group(i, j - 1, c1, c2, numres, numip, numResTot, numIPTot);
      // A group that runs to the last record ends the walk with its counts.
      if (j > count) return;
      i = j;
    }
  }

  // The location rows added are stored.
  void finish_locations() {
    if (locations_) locations_->finish();
  }
  // The same, a failure then noted and passed over: for the way out of a failed walk.
  void end_locations() noexcept { locations_.reset(); }

  void close_data_files() { files_.close_all(); }
  void close_after_failure() { files_.close_after_failure(); }

  void write_electrode_list() {
    OutputFile file(folder_ / "electrodes.dat");
    const std::string database_name(kestrine::base::trim_blanks(
        kestrine::paths::file_name_of_path(db::survey_database().path)));
    file.write_line("Electrode locations for : " + database_name + " (TarrowView  V" +
                    util::format_pattern(util::program_version.major, "0") + "." +
                    util::format_pattern(util::program_version.minor, "00") + ") " +
                    util::numeric_date_text(now_()) +
                    " ID=1 for Tx electrodes, ID=0 for Rx electrodes");
    file.write_line("  ID,         X,          Y,         Z");
    const auto rows = [&file](const OutputElevationList& list, std::string_view id) {
      for (int32_t k = 0; k < list.count; ++k) {
        const auto& p = list.rows[static_cast<size_t>(k)];
        std::string line = std::string(id) + dcip3d_padded(util::format_pattern(p[0], "0.0"), 10) +
                           "," + dcip3d_padded(util::format_pattern(p[1], "0.0"), 11);
        line += p[2] > -99999 ? "," + dcip3d_padded(util::format_pattern(p[2], "0.00"), 10)
                              : std::string(",         *");
        file.write_line(line);
      }
    };
    rows(tx_electrodes_, "   1,");
    rows(rx_electrodes_, "   0,");
    file.finish();
  }

 private:
  void adjust_for_depth(Dcip3dElectrode& e) const {
    if (!depth_mode_ || e.depth == 0) return;
    e.z = downhole_pole_pole_ ? -e.depth : e.z - e.depth;
    e.buried = true;
  }

  void move_xy(Dcip3dElectrode& e) const {
    if (options_.move_electrodes != 1 && options_.move_electrodes != 2) return;
    e.x = to_step(e.x, options_.x_rounding);
    e.y = to_step(e.y, options_.y_rounding);
  }

  void move_z(Dcip3dElectrode& e) const {
    if (options_.move_electrodes != 1 && options_.move_electrodes != 3) return;
    if (!use_elevations_ || e.z <= unset_value_limit) return;
    e.z = to_step(e.z, options_.elevation_rounding);
  }

  static void count_record(const OutputReadingRecord& r, int32_t& numres, int32_t& numip) {
    if (dc_value(r)) ++numres;
    if (ip_value(r)) ++numip;
  }

  bool same_transmitter(const OutputReadingRecord& r, const OutputReadingRecord& first) const {
    const auto near = [](double a, double b) { return std::fabs(a - b) <= 0.01; };
    if (!near(r.C1X, first.C1X) || !near(r.C1Y, first.C1Y) || !near(r.C2X, first.C2X) ||
        !near(r.C2Y, first.C2Y))
      return false;
    return !depth_mode_ || (near(r.C1Depth, first.C1Depth) && near(r.C2Depth, first.C2Depth));
  }

  std::string pair_text(const Dcip3dElectrode& a, const Dcip3dElectrode& b) const {
    std::string t = dcip3d_coordinate_field(a.x) + dcip3d_coordinate_field(a.y);
    if (z_output_) t += dcip3d_coordinate_field(a.z);
    t += dcip3d_coordinate_field(b.x) + dcip3d_coordinate_field(b.y);
    if (z_output_) t += dcip3d_coordinate_field(b.z);
    return t;
  }

  void write_group(int32_t first, int32_t last, Dcip3dElectrode c1, Dcip3dElectrode c2,
                   int32_t numres, int32_t numip, int32_t& numResTot, int32_t& numIPTot) {
    move_xy(c1);
    move_xy(c2);
    move_z(c1);
    move_z(c2);
    yield_();
    const bool ip_wanted = numip > 0 && !resistivity_only_;
    if (numres <= 0 && !ip_wanted) return;
    if (!c1.buried && !c2.buried) {
      add_output_elevation(1, c1.x, c1.y, c1.z, tx_electrodes_);
      add_output_elevation(1, c2.x, c2.y, c2.z, tx_electrodes_);
    }
    const OutputReadingRecord& opener = output_record(selection_, first);
    const std::string tx_text = pair_text(c1, c2);
    std::string tx_comment = "                      !   " + dcip3d_name_field(opener.TxLine) +
                             dcip3d_coordinate_field(c1.station) +
                             dcip3d_name_field(opener.Tx2Line) +
                             dcip3d_coordinate_field(c2.station);
    if (z_output_ && (c1.depth != 0 || c2.depth != 0)) tx_comment += " !  Downhole Tx";
    if (numres > 0) {
      files_.dc->write_line();
      files_.dc->write_line(tx_text + util::pad_left(whole_text(numres), 6) + tx_comment);
    }
    if (ip_wanted) {
      files_.ip->write_line();
      files_.ip->write_line(tx_text + util::pad_left(whole_text(numip), 6) + tx_comment);
    }
    for (int32_t k = first; k <= last; ++k) {
      OutputReadingRecord& r = output_record(selection_, k);
      if (r.UseReading == 0 || (!dc_value(r) && !ip_value(r))) continue;
      write_receiver(r, c1, c2, tx_text, numResTot, numIPTot);
    }
  }

  void write_receiver(OutputReadingRecord& r, const Dcip3dElectrode& c1, const Dcip3dElectrode& c2,
                      const std::string& tx_text, int32_t& numResTot, int32_t& numIPTot) {
    Dcip3dElectrode p1{r.P1, r.P1X, r.P1Y, r.P1Z, r.P1Depth};
    Dcip3dElectrode p2{r.P2, r.P2X, r.P2Y, r.P2Z, r.P2Depth};
    move_xy(p1);
    move_xy(p2);
    adjust_for_depth(p1);
    adjust_for_depth(p2);
    move_z(p1);
    move_z(p2);
    const bool buried = p1.buried || p2.buried;
    if (!buried) {
      add_output_elevation(1, p1.x, p1.y, p1.z, rx_electrodes_);
      add_output_elevation(1, p2.x, p2.y, p2.z, rx_electrodes_);
    }
    const double g = db::calculate_geometric_factor(p1.x, p1.y, p1.depth, p2.x, p2.y, p2.depth,
                                                    c1.x, c1.y, c1.depth, c2.x, c2.y, c2.depth);
    const double f = r.DataType == 2 ? 2 * g / (kPi * kPi) : g / (2 * kPi);
    const std::string rx_text = pair_text(p1, p2);
    const std::string rx_comment =
        "    !   " + dcip3d_name_field(r.RxLine) + dcip3d_coordinate_field(p1.station) +
        dcip3d_name_field(r.Rx2Line) + dcip3d_coordinate_field(p2.station);
    const std::string lookup_lead = dcip3d_name_field(r.TxLine) + dcip3d_name_field(r.RxLine) +
                                    dcip3d_name_field(r.Tx2Line) + dcip3d_name_field(r.Rx2Line) +
                                    dcip3d_coordinate_field(r.C1) + dcip3d_coordinate_field(r.C2) +
                                    dcip3d_coordinate_field(r.P1) + dcip3d_coordinate_field(r.P2) +
                                    tx_text + rx_text;
    const bool dc = dc_value(r);
    const bool ip = ip_value(r) && !resistivity_only_;
    if (dc) files_.vp_lookup->write_line(lookup_lead + dcip3d_coordinate_field(r.Resistivity));
    if (ip) files_.ip_lookup->write_line(lookup_lead + dcip3d_coordinate_field(r.Mx));
    add_location_row(r, c1, c2, p1, p2);

    if (dc) {
      if (vp_sign_from_geometry_) {
        // The sign opposite to G; the record keeps it.
        const auto opposite_to_g = [g](double& v) {
          if ((g >= 0 && v > 0) || (g < 0 && v < 0)) v = -v;
        };
        opposite_to_g(r.Vp);
        opposite_to_g(r.NormalisedVp);
      }
      // A record without a current holds no measured datum.
      if (r.Current == 0) throw std::domain_error("Division by zero: a reading has no current");
      const double value = r.NormalisedVp;
      const double error =
          r.ResErrorCount > 0 ? std::fabs(f * r.ResError) : std::fabs(r.ResError / 1000);
      const std::string data =
          rx_text + dcip3d_value_field(value) + dcip3d_value_field(error) + rx_comment;
      if (buried)
        files_.dc->write_line(data + " " + dcip3d_plain_number(r.Resistivity) + "  Downhole Rx");
      else
        files_.dc->write_line(data + " " + dcip3d_plain_number(r.Resistivity) + "  ! " +
                              whole_text(numResTot) + " " + r.ResReadingIDs);
      ++numResTot;
      files_.vp_import->write_line(data + "  ! " + whole_text(numResTot) + " " + r.ResReadingIDs);
    }
    if (ip) {
      ++numIPTot;
      const double error = r.Mx >= 0 ? r.MxError : std::fabs(r.Mx) + r.MxError;
      const std::string data =
          rx_text + dcip3d_value_field(r.Mx) + dcip3d_value_field(error) + rx_comment;
      const std::string numbered = data + "  ! " + whole_text(numIPTot) + " " + r.IPReadingIDs;
      files_.ip->write_line(buried ? data + "  Downhole Rx" : numbered);
      files_.vs_import->write_line(numbered);
    }
    progress_.log(whole_text(numResTot) + "/" + whole_text(numIPTot));
  }

  void add_location_row(const OutputReadingRecord& r, const Dcip3dElectrode& c1,
                        const Dcip3dElectrode& c2, const Dcip3dElectrode& p1,
                        const Dcip3dElectrode& p2) {
    const bool depths = depth_range_ && downhole_pole_pole_;
    InversionLocationRow row = inversion_location_row(r);
    const Dcip3dElectrode* electrodes[] = {&c1, &c2, &p1, &p2};
    for (std::size_t k = 0; k < row.positions.size(); ++k) {
      const Dcip3dElectrode& e = *electrodes[k];
      row.positions[k] = {e.x, e.y, depths ? e.depth : e.z};
    }
    // Opened at the first row: a run that writes none reads nothing of the table.
    if (!locations_) locations_.emplace(kDcip3dLocationsTable);
    locations_->add(row);
  }

  OutputSelectionState& selection_;
  const std::function<double()>& now_;
  const OutputOptions& options_;
  const std::filesystem::path folder_;
  const bool resistivity_only_;
  const bool downhole_pole_pole_;
  const bool use_depths_, use_elevations_, vp_sign_from_geometry_;
  const bool depth_range_, depth_mode_, z_output_;
  Dcip3dRunFiles files_;
  OutputElevationList tx_electrodes_, rx_electrodes_;
  OutputProgress progress_;
  // The walk lets window messages run on a clock, not for every record.
  util::PacedYield yield_;
  std::optional<InversionLocationRows> locations_;
};

}  // namespace

Dcip3dObsFileNames dcip3d_obs_file_names(const UBC3DInversionDefinitions& definitions) {
  const auto name = [](const std::string& stored, const char* fallback) {
    const std::string part =
        kestrine::paths::file_name_of_path(kestrine::base::trim_blanks(stored));
    return part.empty() ? std::string(fallback) : part;
  };
  return {name(definitions.ubc_files[0], "vp3d.obs"), name(definitions.ubc_files[2], "vs3d.obs")};
}

int32_t dcip3d_data_count(const OutputSelectionState& selection, bool resistivity_only) {
  int32_t n = 0;
  const int32_t count = selection.output_reading_count;
  for (int32_t k = 1; k <= count; ++k) {
    const OutputReadingRecord& r = output_record(selection, k);
    if (r.UseReading == 0) continue;
    n += (dc_value(r) ? 1 : 0) + (ip_value(r) && !resistivity_only ? 1 : 0);
  }
  return n;
}

void count_dcip3d_left_out(LeftOutTally& tally, const OutputSelectionState& selection,
                           bool resistivity_only, const OutputOptions& o) {
  const int32_t count = selection.output_reading_count;
  for (int32_t k = 1; k <= count; ++k) {
    const OutputReadingRecord& r = output_record(selection, k);
    if (r.VpCount == 0) {
      tally.left_out(LeftOutItems::Data, kLeftWithoutVoltage);
      continue;
    }
    const bool in_use = r.UseReading != 0;
    if (!in_use || !dc_value(r))
      tally.left_out(LeftOutItems::DcData,
                     r.ResCount == 0 ? kLeftWithoutResistivity : kLeftWithoutVoltage);
    if (resistivity_only || (in_use && ip_value(r))) continue;
    const bool not_positive = o.positive_mx_only == 1 && r.IPCount > 0 && r.Mx <= 0;
    tally.left_out(LeftOutItems::IpData,
                   not_positive ? kLeftMxNotPositive : kLeftWithoutChargeability);
  }
}

std::string dcip3d_coordinate_header(bool depth_mode) {
  std::string header;
  for (const char* electrode : {"c1", "c2", "p1", "p2"})
    for (const char* axis : {"x", "y", "z"}) {
      if (*axis == 'z' && !depth_mode) continue;
      header += dcip3d_name_field(std::string(electrode) + axis);
    }
  return header;
}

void create_dcip3d_obs_files(const std::filesystem::path& folder, OutputSelectionState& selection,
                             float depthMin, float depthMax, int32_t& numres, int32_t& numip,
                             int32_t& numResTot, int32_t& numIPTot, std::string& chlkup,
                             bool resistivity_only, int32_t survey_type, const OutputOptions& o,
                             const std::function<double()>& now) {
  const util::ProgramBusyScope busy;
  numres = numip = numResTot = numIPTot = 0;
  Dcip3dObsRun run(folder, selection, depthMin, depthMax, resistivity_only, survey_type, o, now);
  try {
    run.open_files(chlkup);
    {
      // The locations of a survey's thousands of readings commit in batches.
      kestrine::dao::BulkWrite batches(db::survey_database().database);
      try {
        run.walk(numres, numip, numResTot, numIPTot);
      } catch (...) {
        run.end_locations();  // the rows added before the failure commit with the rest
        throw;
      }
      run.finish_locations();
      batches.Commit();
    }
    run.close_data_files();
    run.write_electrode_list();
  } catch (const std::exception& e) {
    run.close_after_failure();
    kestrine::errors::show_error("An error occurred while writing the UBC obs data: ", e);
  }
}

}  // namespace orvex::output
