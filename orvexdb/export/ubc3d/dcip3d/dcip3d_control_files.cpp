#include "export/ubc3d/dcip3d/dcip3d_control_files.h"

#include "base/text.h"
#include "db/readings/survey_types.h"
#include "export/output_file.h"
#include "export/output_window_state.h"
#include "export/ubc3d/dcip3d/dcip3d_free_items.h"
#include "export/ubc3d/dcip3d/dcip3d_obs_files.h"
#include "paths/path_names.h"
#include "util/numbers/number_format.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace orvex::output {

namespace {

constexpr std::array<const char*, ubc_wavelet_count> kWavelets = {
    "daub1", "daub2", "daub3", "daub4", "daub5", "daub6", "symm4", "symm5", "symm6", "null"};
constexpr const char* kNoWeights = "NULL  ! w.dat";

std::string wavelet(int32_t option, int32_t index) {
  if (option != 1) return "NULL";
  return index >= 0 && index < ubc_wavelet_count ? kWavelets[static_cast<std::size_t>(index)]
                                                 : "null";
}

std::string mesh_name(const UBC3DInversionDefinitions& d) {
  return kestrine::paths::file_name_of_path(kestrine::base::trim_blanks(d.ubc_files[3]));
}

std::string mode_and_chi(int32_t mode, float chi) {
  return util::format_pattern(mode + 1, "0") + "   " + util::format_pattern(chi, "0.000");
}

// A model line: the file when its option says so, else the value.
std::string model_line(int32_t option, const std::string& file, const std::string& value) {
  return option != 0 ? file : value;
}

std::string length_scales(int32_t length, int32_t version, int32_t alpha_method, float alphas,
                          float le, float ln, float lz) {
  if (length != 1) return "NULL";
  const std::string scales = free_item(le) + free_item(ln) + free_item(lz);
  return version > 0 && alpha_method == 1 ? free_item(alphas) + scales : scales;
}

std::string weighting_line(int32_t weight, const std::string& file, std::size_t entry) {
  const OutputWindowState& s = output_window_state();
  if (weight == 1) return file;
  if (s.weighting_file_written[entry] == 1)
    return kestrine::paths::file_name_of_path(s.weighting_file_path[entry]);
  return kNoWeights;
}

std::string active_cells(const std::string& file, int32_t option) {
  return !file.empty() && option == 1 ? file : "NULL";
}

void write_file(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  OutputFile file(path);
  for (const std::string& line : lines) file.write_line(line);
  file.finish();
}

}  // namespace

bool dcip3d_depth_mode(float depthMin, float depthMax, int32_t survey_type,
                       const OutputOptions& o) {
  return depthMin < depthMax &&
         (survey_type == db::SurveyType::DownholePolePole || o.use_downhole_depths == 1);
}

bool user_topography_file(const std::string& stored) {
  const std::string_view name = kestrine::base::trim_blanks(stored);
  return !name.empty() && kestrine::base::ascii_upper(name) != "NULL";
}

void setup_dcip3d_batch_files(float depthMin, float depthMax, const Dcip3dControlInputs& in) {
  const OutputWindowState& s = output_window_state();
  const UBC3DInversionDefinitions& d = s.ubc3d_definitions;
  const std::filesystem::path& folder = in.folder;
  const int32_t version = in.options.ubc3d_version;
  const std::string program = d.method == 0 ? "dcinv3d" : "dcaim3d";
  const Dcip3dObsFileNames obs = dcip3d_obs_file_names(d);
  const bool user_topography = user_topography_file(d.ubc_files[5]);

  const std::string_view directory = kestrine::base::trim_blanks(in.directory_name);
  std::vector<std::string> batch{program + " " + program + ".inp"};
  if (!in.resistivity_only) {
    batch.push_back("ipsen3d ipsen3d.inp");
    batch.push_back("ipinv3d ipinv3d.inp");
  }
  write_file(folder / (directory.empty() ? std::string("dcinv3d_run.bat")
                                         : std::string(directory) + "_dcinv3d_run.bat"),
             batch);

  // The resistivity run reads the depth index only for electrodes at several depths,
  // and only when the index was written with data.
  const bool depth_electrodes = dcip3d_depth_mode(depthMin, depthMax, in.survey_type, in.options);
  std::string res_topography = "NULL", ip_topography = "NULL";
  if (in.topography_written) {
    ip_topography = user_topography ? d.ubc_files[5] : "topo.dat";
    res_topography =
        !user_topography && depth_electrodes && in.topography_indexed ? "topo.idx" : ip_topography;
  }

  const auto conductivity = [version](float resistivity) {
    return (version == 2 ? "VALUE" : "") + free_item(1.0f / resistivity);
  };
  std::vector<std::string> res{
      util::format_pattern(d.ubc_res_maxit, "0") + "   0",
      d.method == 0 ? mode_and_chi(d.ubc_res_mode, d.ubc_res_chi)
                    : util::format_pattern(d.ubc_res_chi, "0.0"),
      obs.dc,
      mesh_name(d),
      res_topography,
      model_line(d.ubc_res_initial_source[0], d.ubc_files[7],
                 conductivity(d.ubc_res_initial_value[0])),
      model_line(d.ubc_res_ref_option[0], d.ubc_files[9], conductivity(d.ubc_res_ref[0]))};
  if (version > 0) res.push_back(active_cells(d.ubc_res_active_cell, d.ubc_res_active_cell_option));
  if (version == 2) {
    if (d.ubc_res_bound == 2)
      res.push_back("BOUNDS_FILE " + d.ubc_res_bounds_file);
    else if (d.ubc_res_bound == 1 && d.ubc_res_min < d.ubc_res_max)
      res.push_back("BOUNDS_CONST " + free_item(d.ubc_res_min) + free_item(d.ubc_res_max));
    else
      res.push_back("BOUNDS_NONE");
  }
  res.push_back(length_scales(d.ubc_res_length, version, d.ubc_res_alpha_method, d.ubc_res_alphas,
                              d.ubc_res_LE, d.ubc_res_LN, d.ubc_res_LZ));
  res.push_back(wavelet(d.ubc_res_wavelet_option, d.ubc_res_wavelet));
  res.push_back(free_item(d.ubc_res_tol) + free_item(d.ubc_res_eps));
  res.push_back(weighting_line(d.ubc_res_weight, d.ubc_files[11], 0));
  res.push_back(free_item(d.ubc_res_idisk));
  if (version > 0) {
    res.push_back(free_item(d.ubc_res_forward_tol));
    res.push_back(free_item(d.ubc_res_nvectors));
  }
  write_file(folder / (program + ".inp"), res);

  if (in.resistivity_only) return;

  std::vector<std::string> sen{
      obs.ip, mesh_name(d),
      d.ubc_sen_res_option != 0 ? d.ubc_files[13] : free_item(1.0f / d.ubc_sen_res), ip_topography};
  if (version > 0) sen.push_back(active_cells(d.ubc_chg_active_cell, d.ubc_chg_active_cell_option));
  sen.push_back(wavelet(d.ubc_sen_wavelet_option, d.ubc_sen_wavelet));
  sen.push_back(free_item(d.ubc_sen_tol) + free_item(d.ubc_sen_eps));
  if (version > 0) {
    sen.push_back(free_item(d.ubc_chg_forward_tol));
    sen.push_back(free_item(d.ubc_chg_nvectors));
  }
  write_file(folder / "ipsen3d.inp", sen);

  const std::vector<std::string> inv{
      "0",
      mode_and_chi(d.ubc_chg_mode, d.ubc_chg_chi),
      obs.ip,
      d.ubc_files[14],
      model_line(d.ubc_chg_ini_option[0], d.ubc_files[8], free_item(d.ubc_chg_ini[0])),
      model_line(d.ubc_chg_ref_option[0], d.ubc_files[10], free_item(d.ubc_chg_ref[0])),
      length_scales(d.ubc_chg_length, version, d.ubc_chg_alpha_method, d.ubc_chg_alphas,
                    d.ubc_chg_LE, d.ubc_chg_LN, d.ubc_chg_LZ),
      weighting_line(d.ubc_chg_weight, d.ubc_files[12], 1),
      free_item(d.ubc_chg_idisk)};
  write_file(folder / "ipinv3d.inp", inv);
}

}  // namespace orvex::output
