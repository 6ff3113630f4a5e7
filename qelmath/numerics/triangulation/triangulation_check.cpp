// Consistency check of a triangulation (list pointers, neighbour entries, Euler
// counts, empty circumcircles), reporting the first finding to a text log.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "numerics/triangulation/triangulation.h"

namespace qel::tri {

namespace {

// An integer in a field of five, asterisks when it does not fit.
std::string i5(int64_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%5lld", static_cast<long long>(v));
  std::string s(buf);
  return s.size() > 5 ? std::string(5, '*') : s;
}

const std::string kIndent(5, ' ');
const std::string kCont(19, ' ');

void write_log(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace

MeshCheck check_mesh(int32_t n, const double* x, const double* y, ConstLists m, int32_t lnew,
                     double tol, const std::string& log_path) {
  MeshCheck r;
  const double rtol = tol < 0 ? 0.0 : tol;
  int32_t nb = 0, nt = 0, na = 0, nnull = 0, ncc = 0;
  std::string msg;

  const auto inconsistent = [&]() {
    r.ier = 4;
    msg = "\n\n" + kIndent + "*** TRMTST -- INCONSISTENT PARAMETERS ***\n" + kCont +
          "N = " + i5(n) + " NODES" + std::string(12, ' ') + "LNEW =" + i5(lnew) + "\n" + kCont +
          "NB = " + i5(nb) + " BOUNDARY NODES\n" + kCont + "NT = " + i5(nt) + " TRIANGLES\n" +
          kCont + "NA = " + i5(na) + " ARCS\n\n";
  };

  if (n < 3) {
    inconsistent();
    write_log(log_path, msg);
    return r;
  }

  const auto bad_pointer = [&](int32_t lp, int32_t k) {
    r.ier = 3;
    msg = "\n\n" + kIndent + "*** TRMTST -- LP =" + i5(lp) +
          " IS NOT IN THE RANGE 1 TO LNEW-1 FOR LNEW = " + i5(lnew) + "\n" + kCont +
          "LP POINTS TO A NEIGHBOR OF " + i5(k) + " ***\n\n";
  };
  const auto in_range = [&](int32_t lp) { return lp >= 1 && lp < lnew; };

  for (int32_t k = 1; k <= n && r.ier == 0; ++k) {
    const int32_t lpl = m.last(k);
    if (!in_range(lpl)) {
      bad_pointer(lpl, k);
      break;
    }
    int32_t count = 0;
    bool boundary = false;
    int32_t lp = lpl;
    do {
      lp = m.next(lp);
      if (!in_range(lp)) {
        bad_pointer(lp, k);
        break;
      }
      const int32_t a = m.list(lp);
      if (std::abs(a) < 1 || std::abs(a) > n || (a < 0 && lp != lpl)) {
        r.ier = 2;
        msg = "\n\n" + kIndent + "*** TRMTST -- LIST(LP) =" + i5(a) + ", FOR LP =" + i5(lp) +
              ",\n" + kCont + "IS NOT A VALID NEIGHBOR OF " + i5(k) + " ***\n\n";
        break;
      }
      if (a < 0) boundary = true;
      ++count;
      if (count >= lnew) {  // the list never comes back to its last entry
        bad_pointer(lp, k);
        break;
      }
      // Each triangle once, at its smallest vertex.
      const int32_t b = std::abs(m.list(m.next(lp)));
      if (a > k && b > k && in_range(m.next(lp))) {
        ++nt;
        Circle c;
        circumcircle(x[k - 1], y[k - 1], x[a - 1], y[a - 1], x[b - 1], y[b - 1], true, c);
        if (c.sa == 0) {
          ++nnull;
        } else {
          if (c.ar > r.armax) r.armax = c.ar;
          const double limit = (1.0 - rtol) * c.cr * c.cr;
          for (int32_t i = 1; i <= n; ++i) {
            if (i == k || i == a || i == b) continue;
            const double dx = x[i - 1] - c.xc, dy = y[i - 1] - c.yc;
            if (dx * dx + dy * dy < limit) {
              ++ncc;
              break;
            }
          }
        }
      }
    } while (lp != lpl);
    if (r.ier != 0) break;
    if (boundary) ++nb;
    if (count < 2 || (!boundary && count == 2)) {
      r.ier = 1;
      msg = "\n\n" + kIndent + "*** TRMTST -- NODE " + i5(k) + " HAS ONLY " + i5(count) +
            " NEIGHBORS ***\n\n";
    }
  }

  if (r.ier == 0) {
    na = (lnew - 1) / 2;
    if (!(nb >= 3 && nt == 2 * n - nb - 2 && na == 3 * n - nb - 3)) {
      inconsistent();
    } else if (ncc > 0) {
      r.ier = 5;
      msg = "\n\n" + kIndent + "*** TRMTST -- " + i5(ncc) +
            " CIRCUMCIRCLES CONTAIN NODES IN THEIR INTERIORS ***\n\n";
    } else if (nnull > 0) {
      r.ier = -1;
      msg = "\n\n" + kIndent + "*** TRMTST -- " + i5(nnull) + " NULL TRIANGLES ARE PRESENT\n" +
            kCont + "(NULL TRIANGLES ON THE BOUNDARY ARE UNAVOIDABLE) ***\n\n\n";
    }
  }
  write_log(log_path, msg);
  return r;
}

}  // namespace qel::tri
