#include "modelling/rhoplus/plot_file.h"

#include <cmath>
#include <string>
#include <vector>

#include "gridio/text/unit_io.h"
#include "modelling/rhoplus/command_file.h"
#include "modelling/rhoplus/command_lookup.h"
#include "modelling/rhoplus/rhoplus_state.h"
#include "modelling/rhoplus/text_search.h"

namespace qel::rhoplus {
namespace {

using modelling::RecordValue;

constexpr double kLogScale = 0.4343000054359436;  // 0.4343 in single precision

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class PlotWriter {
 public:
  PlotWriter(int32_t unit, bool xyplot) : unit_(unit), xyplot_(xyplot) {}
  void cmd(std::string_view text) const { modelling::write_line(unit_, text); }
  // A command that only the xyplot variant takes.
  void xy(std::string_view text) const {
    if (xyplot_) cmd(text);
  }
  void read(int32_t n, bool own_line = false) const {
    if (own_line)
      rec("(A,/,A,I5)", {std::string("mode 3"), std::string("read"), int64_t{n}});
    else
      rec("(A,I4)", {std::string("read"), int64_t{n}});
  }
  void rec(std::string_view layout, std::vector<RecordValue> values) const {
    modelling::write_formatted(unit_, layout, values);
  }

 private:
  int32_t unit_;
  bool xyplot_;
};

}  // namespace

int32_t FINDOPT(std::string_view word, std::string_view text) {
  const std::string* line = take_command_line(word);
  if (line == nullptr) return -99;
  return INDEXNC(command_arguments(*line), text);
}

void MYPLOT(bool bounds, int32_t unit) {
  auto free_form = [&](const char* text) {
    modelling::write_free_form(unit, std::vector<RecordValue>{std::string(text)});
  };
  free_form("myplot not implemented");
  free_form("   No data or response plot commands written");
  if (bounds) free_form("   No bound plot commands written");
}

void PLOTXY(bool bounds, int32_t unit, bool plotmode, std::string_view name) {
  RhoPlusState& st = rhoplus_state();
  RPDATA& d = st.data;
  RPBND& b = st.bnd;
  const PlotWriter w(unit, !plotmode);
  bool fan = false;
  {
    const QuietLookup quiet;
    fan = FINDOPT("plot", "fan") > 0;
  }
  for (int32_t i = 1; i < d.NDATA; ++i) d.FREQ[i] = 1.0 / d.FREQ[i];
  for (int32_t t = 0; t < b.NBND; ++t) b.BNDFRQ[t] = 1.0 / b.BNDFRQ[t];

  if (plotmode) {
    w.cmd("frame on");
  } else {
    w.cmd("frame 1");
    w.cmd("stack 1");
  }
  for (const char* c :
       {"file *", "logxy 1", "xlim 6 ", "ylim 4", "xlabel Period (s)", "ylab Phase (degrees)"})
    w.cmd(c);

  int32_t n_phi = 0, n_rho = 0, n_neg = 0, n_b = 0;
  for (int32_t i = 1; i < d.NDATA; ++i) {
    n_phi += d.WPHI[i] > 0.0;
    n_rho += d.WRHO[i] > 0.0 && d.DRHO0[i] >= 0.0;
    n_neg += d.DRHO0[i] < 0.0;
  }
  for (int32_t t = 0; t < b.NBND; ++t) n_b += b.BNDFRQ[t] < 0.0;
  const auto& best = st.fit.RESPSAVE;  // entry i - 1 belongs to datum i

  if (n_phi > 0) {
    w.xy("smooth -1");
    w.cmd("symbol 19");
    w.cmd("mode 3");
    w.read(n_phi);
    for (int32_t i = 1; i < d.NDATA; ++i)
      if (d.WPHI[i] > 0.0) w.rec("(1P,3G12.4)", {d.FREQ[i], d.PHI[i], d.DPHI[i]});
  }
  if (d.NDATA - n_phi > 1) {
    w.xy("smooth -1");
    w.cmd("symbol 16 0.25");
    w.cmd("mode 3");
    w.read(d.NDATA - n_phi - 1);
    for (int32_t i = 1; i < d.NDATA; ++i)
      if (d.WPHI[i] == 0.0) w.rec("(1P,3G12.4)", {d.FREQ[i], d.PHI[i], d.DPHI0[i]});
  }
  // Lower then upper bounds of one kind as two dashed (or, with "fan", marked) curves.
  auto bound_blocks = [&](int32_t count, bool phase) {
    for (int side = 0; side < 2; ++side) {
      if (fan) {
        w.cmd("smooth -1");
        w.cmd(side == 0 ? "symbol 2 .09" : "symbol 21");
      } else {
        w.xy("smooth 0");
        w.cmd("dash .03 .03");
      }
      w.cmd("mode 2");
      w.read(count);
      for (int32_t t = 0; t < b.NBND; ++t) {
        if ((b.BNDFRQ[t] < 0.0) != phase) continue;
        const double v = b.BNDVAL[static_cast<size_t>(side)][t];
        w.rec("(2G12.4)", {phase ? -b.BNDFRQ[t] : b.BNDFRQ[t], phase ? v : std::log10(v)});
      }
    }
  };
  if (bounds && n_b > 0) bound_blocks(n_b, true);
  w.xy("smooth 0");
  w.cmd("mode 2");
  w.read(d.NDATA - 1);
  for (int32_t i = 1; i < d.NDATA; ++i) w.rec("(2G12.4)", {d.FREQ[i], best[2 * (i - 1) + 1]});

  if (plotmode) {
    w.cmd("plot 1.5 1.0");
    w.cmd("stack");
  } else {
    w.cmd("offset 1.5 1.0");
    w.cmd("plot");
  }
  w.cmd("xlab");
  w.cmd(R"(ylab Log10 \\r\\\\sub{a} (ohm m))");

  std::string stem = trimmed(std::string(name));
  stem.resize(stem.size() >= 4 ? stem.size() - 4 : 0);
  if (bounds)
    w.rec("(A9,1P,G11.4,A4,I3,A2,A10)",
          {std::string("title Xsq"), st.fit.CHIMIN, std::string(" Bnd"),
           int64_t{static_cast<int64_t>(100.0 * b.CONFID + 0.5)}, std::string("% "), stem});
  else
    w.rec("(A16,1P,G11.4,A,A12)",
          {std::string("title Rho+ Chisq"), st.fit.CHIMIN, std::string(" "), stem});
  w.cmd("ylim 4");

  w.xy("smooth -1");
  w.cmd("symbol 19");
  w.cmd("logxy 1");
  w.read(n_rho, true);
  for (int32_t i = 1; i < d.NDATA; ++i)
    if (d.WRHO[i] > 0.0)
      w.rec("(1P,3G12.4)", {d.FREQ[i], std::log10(d.RHO[i]), kLogScale * d.DRHO[i] / d.RHO[i]});
  const int32_t m = d.NDATA - n_neg - n_rho;
  if (m != 1) {
    w.xy("smooth -1");
    w.cmd("symbol 16 .25");
    w.cmd("logxy 1");
    w.read(m - 1, true);
    for (int32_t i = 1; i < d.NDATA; ++i)
      if (d.WRHO[i] == 0.0 && d.DRHO0[i] >= 0.0)
        w.rec("(1P,3G12.4)", {d.FREQ[i], std::log10(d.RHO[i]), kLogScale * d.DRHO0[i] / d.RHO[i]});
  }
  if (bounds && b.NBND - n_b > 0) bound_blocks(b.NBND - n_b, false);
  w.cmd("mode 2");
  w.cmd("smooth 0");
  w.read(d.NDATA - 1);
  for (int32_t i = 1; i < d.NDATA; ++i)
    w.rec("(2G12.4)", {d.FREQ[i], std::log10(best[2 * (i - 1)])});
  w.xy("offset 0 4.5");
  w.cmd("plot");
  w.cmd("stop");
}

void RPPLOT(bool bounds) {
  RhoPlusState& st = rhoplus_state();
  const int32_t out = st.unit.LUOUT;
  std::string type(70, ' ');
  const int32_t found = GETWORD("plot", type);
  if (found == -99) return;
  type = found == 1 ? trimmed(type) : std::string();
  std::string name;
  {
    const QuietLookup quiet;
    name = root_file_name(".plt");
  }
  const int32_t unit = modelling::open_text_output(name);
  if (unit < 0) {
    modelling::write_line(out, "No plot file. Cannot open " + name);
    return;
  }
  if (type == "plotxy") {
    PLOTXY(bounds, unit, true, name);
  } else if (type == "myplot") {
    MYPLOT(bounds, unit);
  } else {
    type = "xyplot";
    PLOTXY(bounds, unit, false, name);
  }
  modelling::close_text_unit(unit);
  modelling::write_line(out, " ");
  modelling::write_line(out, "Plotfile type is: " + type);
  modelling::write_line(out, " ");
  modelling::write_line(out, "Plotfile written to " + name);
  modelling::write_line(out, " ");
}

}  // namespace qel::rhoplus

namespace qel::rhoplus {

QuietLookup::QuietLookup() : quiet_(rhoplus_state().ctl.PLOTSW == "on") {
  if (quiet_) rhoplus_state().cmd.ECHO = -1;
}

QuietLookup::~QuietLookup() {
  if (quiet_) rhoplus_state().cmd.ECHO = 1;
}

}  // namespace qel::rhoplus
