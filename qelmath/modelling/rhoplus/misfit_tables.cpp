#include "modelling/rhoplus/misfit_tables.h"

#include <cmath>
#include <string>
#include <vector>

#include "gridio/text/record_layout.h"
#include "gridio/text/text_records.h"
#include "gridio/text/unit_io.h"
#include "modelling/rhoplus/dplus_fit.h"
#include "modelling/rhoplus/rhoplus_state.h"

namespace qel::rhoplus {
namespace {

using modelling::RecordValue;

constexpr double kLogPercent = 230.2899932861328;   // 230.29 in single precision
constexpr double kPhaseScale = 3.4907000064849854;  // 3.4907 in single precision

// The one line a layout makes of the values.
std::string edit(std::string_view layout, std::vector<RecordValue> values) {
  return modelling::format_record(layout, values).front();
}

void overwrite(std::string& text, size_t from, const std::string& piece) {
  text.replace(from, piece.size(), piece);
}

void write(int32_t unit, std::string_view layout, std::vector<RecordValue> values) {
  modelling::write_formatted(unit, layout, values);
}

void write_transitions(const RhoPlusState& st) {
  const int32_t out = st.unit.LUOUT;
  const RPFIT& fit = st.fit;
  modelling::write_line(out, " ");
  modelling::write_line(out, "  Transitions in solution vector");
  modelling::write_line(out, "          lambda   mu(n-1) mu(n) mu(n+1)");
  int32_t shown = 1;  // 1-based positions below
  for (int32_t n = 3; n <= fit.NLAM; ++n) {
    if (fit.XSOL[n - 1] == fit.XSOL[n - 2] || n <= shown) continue;
    const int32_t next = std::min(n + 1, fit.NLAM);
    write(out, "(I7,1P,G12.4,0P,3F6.2)",
          {int64_t{n}, fit.LAMBDA[n - 2], fit.XSOL[n - 2], fit.XSOL[n - 1], fit.XSOL[next - 1]});
    shown = next;
  }
}

void write_table_head(int32_t out, bool logrho) {
  modelling::write_line(out, "            Table of misfits between data and model predictions");
  modelling::write_line(out, " ");
  if (logrho) {
    modelling::write_line(
        out, "                   - Log10 Apparent Resistivity -   ---------- Phase ----------");
    modelling::write_line(
        out, "    freq           data    predicted  %dR/R  norm   data  predicted   dP   norm");
  } else {
    modelling::write_line(
        out, "                ----- Apparent Resistivity ------   ---------- Phase ----------");
    modelling::write_line(
        out, "    freq        data    predicted     %dR/R  norm   data  predicted   dP   norm");
  }
  modelling::write_line(
      out, "                                                                   (scaled)");
}

void write_notes(int32_t out, bool logrho) {
  modelling::write_line(out, " ");
  modelling::write_line(out, " - norm: missfit divided by data error (as modified by downweights)");
  modelling::write_line(
      out, logrho
               ? " - %dR/R: (log10(rho) misfit) * 230.29 = (resistivity missfit)/resistivity in %"
               : " - %dR/R: (rho missfit)/rho in %");
  modelling::write_line(out,
                        " - dP(scaled): (phase missfit) * 3.491 to give it same scale as %dR/R");
  modelling::write_line(out, " ");
}

std::string rho_part(double rho, double drho, double pred, bool logrho) {
  std::string part = "     --        --           -     -     ";
  overwrite(part, 11, logrho ? edit("(F11.4)", {std::log10(pred)}) : edit("(1P,G11.4)", {pred}));
  if (drho > 0.0) {
    const double norm = std::fabs(std::log(pred) - std::log(rho)) * rho / drho;
    overwrite(
        part, 0,
        logrho
            ? edit("(2F11.4,F8.1,F6.1)", {std::log10(rho), std::log10(pred),
                                          kLogPercent * (std::log10(pred) - std::log10(rho)), norm})
            : edit("(1P,2G11.4,0P,F8.1,F6.1)", {rho, pred, 100.0 * (pred - rho) / rho, norm}));
  }
  return part.substr(0, 36);
}

std::string phase_part(double phi, double dphi, double pred) {
  std::string part = "    --      --       -      -";
  part.resize(40, ' ');
  overwrite(part, 8, edit("(F8.2)", {pred}));
  if (dphi > 0.0)
    overwrite(part, 0,
              edit("(2F8.2,F8.1,F6.1)",
                   {phi, pred, kPhaseScale * (pred - phi), std::fabs(pred - phi) / dphi}));
  return part.substr(0, 30);
}

}  // namespace

void RPMISFIT(int32_t ndata, float* data, int32_t skip) {
  RhoPlusState& st = rhoplus_state();
  const RPDATA& d = st.data;
  const int32_t out = st.unit.LUOUT;
  const int32_t iprint = st.ctl.IPRINT;
  const bool logrho = st.ctl.LOGRHO;
  if (iprint >= 1) {
    modelling::write_line(out, " ");
    write(out, "(A,1P,G12.5)", {std::string(" ln A: "), st.fit.XSOL[0]});
  }
  if (iprint >= 2) write_transitions(st);

  auto& pred = st.PRED;
  DPRESP(d.NDATA, d.FREQ.data(), pred.data());

  if (iprint >= 0) write_table_head(out, logrho);
  for (int32_t i = 0; i < d.NDATA; ++i) {
    const double prho = pred[2 * i], pphi = pred[2 * i + 1];
    const int32_t column = i - skip;
    if (column >= 0 && column < ndata) {
      data[9 * column + 7] = d.DRHO[i] > 0.0 ? static_cast<float>(prho) : kNotFitted;
      data[9 * column + 8] = d.DPHI[i] > 0.0 ? static_cast<float>(pphi) : kNotFitted;
    }
    if (iprint >= 0)
      write(out, "(I3,1P,G10.3,A36,A30)",
            {int64_t{i + 1}, d.FREQ[i], rho_part(d.RHO[i], d.DRHO[i], prho, logrho),
             phase_part(d.PHI[i], d.DPHI[i], pphi)});
    write(st.unit.LUINP, "(5(1P,G16.7))",
          {d.FREQ[i], d.DRHO[i] > 0.0 ? d.RHO[i] : 0.0, std::fabs(prho - d.RHO[i]) / d.RHO[i],
           d.DPHI[i] > 0.0 ? d.PHI[i] : 0.0, std::fabs(pphi - d.PHI[i]) / d.PHI[i]});
  }
  if (iprint >= 0) write_notes(out, logrho);
}

void predictions_and_tables(int32_t ndata, float* data) {
  RhoPlusState& st = rhoplus_state();
  DPRESP(st.data.NDATA, st.data.FREQ.data(), st.fit.RESP.data());
  RPMISFIT(ndata, data);
}

}  // namespace qel::rhoplus
