#include "modelling/rhoplus/root_finder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "gridio/text/unit_io.h"
#include "modelling/rhoplus/rhoplus_state.h"

namespace qel::rhoplus {

void find0(int32_t m, double* x, const double* y, int32_t& status) {
  RhoPlusState& st = rhoplus_state();
  status = 0;
  if (m <= 2) {
    if (y[0] * y[1] > 0.0) {
      const int32_t out = st.unit.LUOUT;
      modelling::write_line(out, " ");
      modelling::write_line(out, ">>> Initial interval must bracket root in find0");
      modelling::write_formatted(out, "(A,I5,2G12.4)",
                                 std::vector<modelling::RecordValue>{
                                     std::string("m<=2 & y(1)*y(2)>0 "), int64_t{m}, y[0], y[1]});
      status = -1004;
      return;
    }
    st.XLO = std::min(x[0], x[1]);
    st.XHI = std::max(x[0], x[1]);
    // Both values zero: no secant, the midpoint serves.
    x[2] = y[1] == y[0] ? 0.5 * (st.XLO + st.XHI) : (x[0] * y[1] - x[1] * y[0]) / (y[1] - y[0]);
    return;
  }
  const int32_t last = m - 1;
  if ((x[1] - x[0]) * y[0] * y[last] >= 0.0)
    st.XLO = x[last];
  else
    st.XHI = x[last];
  const double mid = 0.5 * (st.XLO + st.XHI);
  // Equal values admit no interpolation through them; bisect instead.
  if (y[last] == y[0]) {
    x[m] = mid;
    return;
  }
  double e = (x[0] * y[last] - y[0] * x[last]) / (y[last] - y[0]);
  for (int32_t k = 1; k < last; ++k) {
    if (y[last] == y[k]) {
      x[m] = mid;
      return;
    }
    e = (x[k + 1] * y[last] - e * y[k]) / (y[last] - y[k]);
  }
  if (e > st.XHI || e < st.XLO) e = mid;
  x[m] = e;
}

}  // namespace qel::rhoplus
