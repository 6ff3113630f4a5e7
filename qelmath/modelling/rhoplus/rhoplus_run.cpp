#include "modelling/rhoplus/rhoplus_run.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "modelling/rhoplus/array_utilities.h"
#include "modelling/rhoplus/dplus_fit.h"
#include "modelling/rhoplus/misfit_tables.h"
#include "modelling/rhoplus/rhoplus_state.h"
#include "modelling/rhoplus/pole_zero_model.h"
#include "modelling/rhoplus/rho_phase_bounds.h"
#include "modelling/rhoplus/static_shift_bands.h"
#include "gridio/text/unit_io.h"

namespace qel::rhoplus {
namespace {

using modelling::RecordValue;

constexpr double kLog10E = 0.43428999185562134;  // 0.43429 in single precision

// Closes the run's files however the run ends. The report unit goes back to the
// standard output so that a later stray write cannot reach a file that reuses it.
class RunFiles {
 public:
  RunFiles() = default;
  RunFiles(const RunFiles&) = delete;
  RunFiles& operator=(const RunFiles&) = delete;
  ~RunFiles() {
    RPUNIT& u = rhoplus_state().unit;
    if (u.LUOUT != modelling::kStandardOutput) modelling::close_text_unit(u.LUOUT);
    if (u.LUINP >= 0) modelling::close_text_unit(u.LUINP);
    u.LUOUT = modelling::kStandardOutput;
    u.LUINP = -1;
  }
};

void write(std::string_view layout, std::vector<RecordValue> values) {
  modelling::write_formatted(rhoplus_state().unit.LUOUT, layout, values);
}
void line(std::string_view text) { modelling::write_line(rhoplus_state().unit.LUOUT, text); }

std::string run_name(std::string_view root) {
  const size_t start = root.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  root.remove_prefix(start);
  return std::string(root.substr(0, root.find(' ')));
}

}  // namespace

int32_t LISTDATA(int32_t ndata, const float* data) {
  RhoPlusState& st = rhoplus_state();
  RPDATA& d = st.data;
  st.ctl.LOGRHO = false;
  bool usable_rho = false;
  for (int32_t i = 0; i < ndata; ++i) {
    const float* col = data + 9 * static_cast<size_t>(i);
    d.FREQ[i] = col[0];
    d.RHO[i] = col[1];
    const double rho_err = col[2];
    d.PHI[i] = col[3];
    const double phi_err = col[4];
    d.WRHO[i] = col[5];
    d.WPHI[i] = col[6];
    if (phi_err <= 0.0) d.WPHI[i] = 0.0;
    if (d.RHO[i] <= 0.0) {
      d.RHO[i] = -d.RHO[i];
      d.RSIGN[i] = -1.0;
      d.WRHO[i] = 0.0;
    } else {
      d.RSIGN[i] = 1.0;
      usable_rho = true;
    }
    if (rho_err <= 0.0) d.WRHO[i] = 0.0;
    d.DRHO[i] = std::fabs(rho_err) * d.WRHO[i];
    d.DRHO0[i] = (std::fabs(rho_err) + 1e-20) * d.RSIGN[i];
    d.DPHI0[i] = std::fabs(phi_err);
    d.DPHI[i] = std::fabs(phi_err) * d.WPHI[i];
  }
  d.NDATA = ndata;

  line(" ");
  line("Data to be inverted ");
  line("    Freq (Hz) rho(ohm-m)  rhoerr    lg10rho lg10err phi(deg)  err   downweight");
  for (int32_t i = 0; i < ndata; ++i) {
    const bool used = d.DRHO0[i] > 0.0;
    const bool has_error = std::fabs(d.DRHO0[i]) > 1e-20;
    const RecordValue n = int64_t{i + 1};
    const RecordValue rho = used ? d.RHO[i] : -d.RHO[i];
    const RecordValue err = std::fabs(d.DRHO0[i]);
    const RecordValue tail[] = {d.PHI[i], d.DPHI0[i], d.WRHO[i], d.WPHI[i]};
    std::vector<RecordValue> v = {n, d.FREQ[i], rho};
    std::string layout;
    if (used && has_error) {
      layout = "(I3,1P,G10.3,G12.4,G11.3,0P,F7.3,1X,F6.3,F8.2,F8.2,2F6.2)";
      v.insert(v.end(), {err, std::log10(d.RHO[i]), kLog10E * d.DRHO0[i] / d.RHO[i]});
    } else if (used) {
      layout = "(I3,1P,G10.3,G12.4,A11,0P,F7.3,A,F8.2,F8.2,2F6.2)";
      v.insert(v.end(), {std::string("  0.000    "), std::log10(d.RHO[i]), std::string("  0.000")});
    } else if (has_error) {
      layout = "(I3,1P,G10.3,G12.4,G11.3,0P,A,F8.2,F8.2,2F6.2)";
      v.insert(v.end(), {err, std::string("  ------------")});
    } else {
      layout = "(I3,1P,G10.3,G12.4,A11,0P,A,F8.2,F8.2,2F6.2)";
      v.insert(v.end(), {std::string("  0.000    "), std::string("  ------------")});
    }
    v.insert(v.end(), std::begin(tail), std::end(tail));
    write(layout, std::move(v));
  }
  const int32_t bad = MONOTONIC(std::span<const double>(d.FREQ.data(), static_cast<size_t>(ndata)));
  if (bad != 0) {
    line(" ");
    write("(A,I4)", {std::string("Frequencies in input not monotonic at n= "), int64_t{bad}});
    return kNotMonotonic;
  }
  return usable_rho ? 0 : kNoUsableRho;
}

int32_t run_rhoplus(std::string_view dirname, std::string_view root, int32_t nbound, int32_t ndata,
                    float* data, int32_t ibase, float* model, RunResults& results) {
  const std::string name = run_name(root);
  if (name.empty() || ndata < 1) return kNoRunName;
  if (ndata > kMaxData) return kTooManyData;

  RhoPlusState& st = rhoplus_state();
  st.ctl.IPRINT = 0;
  st.ctl.PLOTSW = "off";

  std::string folder(dirname);
  while (!folder.empty() && folder.back() == ' ') folder.pop_back();
  const std::filesystem::path path = folder + name;
  RunFiles files;
  const int32_t out = modelling::open_text_output(std::filesystem::path(path.string() + ".out"));
  if (out < 0) return kFileNotCreated;
  st.unit.LUOUT = out;
  const std::filesystem::path inp = path.string() + ".inp";
  std::error_code ec;
  std::filesystem::remove(inp, ec);
  st.unit.LUINP = modelling::open_text_output(inp);
  if (st.unit.LUINP < 0) return kFileNotCreated;

  modelling::write_free_form(out, std::vector<RecordValue>{std::string("Rho+ 2.0 18-05-97")});
  int32_t status = LISTDATA(ndata, data);
  if (status < 0) return status;

  RESETBANDS(status);
  if (!st.band.KEEPDPHI) {
    std::fill(st.data.DPHI.begin(), st.data.DPHI.end(), 0.0);
    std::fill(st.data.WPHI.begin(), st.data.WPHI.end(), 0.0);
  }
  if (st.band.GAINSET) apply_given_gains();

  if (ibase == 0) {
    st.base.BASEWORD = "conducting";
    st.base.BASEPAR = 0.0;
  } else {
    st.base.BASEWORD = "ins       ";
    st.base.BASEPAR = 10.0;
  }

  RPFIT& fit = st.fit;
  if (st.band.OPTGAIN) {
    optimise_gains(ndata, data, status);
    if (status < 0) return status;
    // The fit with the optimum gains is the one the caller gets.
    results.chisq = static_cast<float>(fit.CHIMIN);
    results.chisq_set = true;
  } else {
    fit.CHIMIN = DPFIT(1, status);
    if (status < 0) return status;
    line(" ");
    write("(A,G11.4)", {std::string("Report: Chisq:"), fit.CHIMIN});
    results.chisq = static_cast<float>(fit.CHIMIN);
    results.chisq_set = true;
    predictions_and_tables(ndata, data);
  }
  fit.RESPSAVE = fit.RESP;

  REFINELAM();
  const double chiref = solve_current_grid(status);
  if (status < 0) return status;
  line(" ");
  write("(A,1P,G11.4)", {std::string("Final Refinement: Chisq = "), chiref});

  POLEZERO();
  int32_t nlev = 0;
  CFMODEL(nlev, model);
  if (st.spectrum.NPOLE > 0) {
    results.nlev = nlev;
    results.nlev_set = true;
  }
  results.chiref = static_cast<float>(chiref);
  results.chiref_set = true;

  if (nbound > 0) {
    int32_t bndflag = 0;
    RPBOUND(nbound, ndata, data, bndflag, status);
    if (status < 0) return status;
  }
  line(" ");
  line("All requested rho+ computations finished");
  return 0;
}

}  // namespace qel::rhoplus
