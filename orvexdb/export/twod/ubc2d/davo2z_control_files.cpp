#include "export/twod/ubc2d/davo2z_control_files.h"

#include "export/output_file.h"

#include "base/number_format.h"

namespace orvex::output {

namespace {

// A model value as the programs read it: the single's shortest general form with up
// to seven significant digits (0.01, 2.5, 100).
std::string model_text(float value) { return kestrine::base::general_text(value, 7); }

void write_copies(const std::vector<std::string>& lines,
                  std::initializer_list<std::filesystem::path> paths) {
  for (const std::filesystem::path& path : paths) {
    OutputFile file(path);
    for (const std::string& text : lines) file.write_line(text);
    file.finish();
  }
}

}  // namespace

std::vector<std::string> davo2z_control_lines(const Davo2zLine& line, const Davo2zModels& m,
                                              bool ip) {
  const std::string& L = line.base;
  // The DC inversion's models are conductivities.
  const float initial = ip ? m.chg_initial : m.res_initial;
  const float reference = ip ? m.chg_reference : m.res_reference;
  const auto value = [ip](float model) { return model_text(ip ? model : 1.0f / model); };
  const std::size_t kind = ip ? 1 : 0;
  const bool weighted = line.weighting.written[kind];

  if (line.version == Davo2zVersion::V5) {
    std::vector<std::string> lines{"NITER 30", "INVMODE CG", "CG_PARAM 800 1e-5",
                                   m.null_chi ? "CHIFACT DEFAULT" : "CHIFACT 1"};
    lines.push_back("OBS LOC_X " + L + (ip ? "_ip.obs" : "_vp.obs"));
    if (ip) lines.push_back("COND FILE " + L + "_vp.con");
    lines.push_back("MESH FILE " + L + ".msh");
    lines.push_back(line.topography ? "TOPO FILE " + L + "_topo.dat" : "TOPO DEFAULT");
    lines.push_back(initial > 0 ? "INIT_MOD VALUE " + value(initial) : "INIT_MOD DEFAULT");
    lines.push_back(reference > 0 ? "REF_MOD VALUE " + value(reference) : "REF_MOD DEFAULT");
    lines.push_back(ip ? "ALPHA VALUE 0.001 1 1" : "ALPHA DEFAULT");
    lines.push_back(weighted ? "WEIGHT " + line.weighting.name[kind] : "WEIGHT DEFAULT");
    return lines;
  }
  std::vector<std::string> lines{"0 30  ! niter, irest",
                                 m.null_chi ? "NULL  ! chifact" : "1  ! chifact"};
  lines.push_back(L + (ip ? "_ip.obs" : "_vp.obs") + "  ! obs file");
  if (ip) lines.push_back(L + "_vp.con  ! conductivity file");
  lines.push_back(L + ".msh  ! mesh");
  lines.push_back(line.topography ? L + "_topo.dat  ! topography" : "NULL  ! topography");
  lines.push_back((initial > 0 ? value(initial) : "NULL") + "  ! initial model");
  lines.push_back((reference > 0 ? value(reference) : "NULL") + "  ! reference model");
  lines.push_back(ip ? " 0.001 1 1  ! alpha's" : "NULL  ! alpha's");
  lines.push_back(weighted ? line.weighting.name[kind] : "NULL  ! w.dat");
  return lines;
}

void write_davo2z_control_files(const Davo2zLine& line, const Davo2zModels& models) {
  write_copies(davo2z_control_lines(line, models, false),
               {line.file("_vp.inp"), line.folder / "dcinv2d.inp"});
  if (line.resistivity_only) return;
  write_copies(davo2z_control_lines(line, models, true),
               {line.file("_ip.inp"), line.folder / "ipinv2d.inp"});
}

Davo2zModels davo2z_window_models(const OutputWindowChoices& choices) {
  Davo2zModels m;
  m.res_initial = choices.ubc2d_res_initial;
  m.res_reference = choices.ubc2d_res_reference;
  m.chg_initial = choices.ubc2d_chg_initial;
  m.chg_reference = choices.ubc2d_chg_reference;
  m.null_chi = choices.null_chi_factor != 0;
  return m;
}

}  // namespace orvex::output
