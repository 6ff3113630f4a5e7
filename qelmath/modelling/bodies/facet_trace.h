// The trace of a debugging facet-response run: every intermediate quantity of every
// face, point, pass and edge, one formatted record a line, for comparison with an
// independent calculation.
#ifndef QELMATH_MODELLING_BODIES_FACET_TRACE_H
#define QELMATH_MODELLING_BODIES_FACET_TRACE_H

#include <array>
#include <cstdint>
#include <fstream>
#include <string>

#include "modelling/bodies/facet_kernel.h"

namespace qel::bodies {

class FacetTrace {
 public:
  // Creates (or empties) the file and writes the control word as its first record.
  FacetTrace(const std::string& name, int32_t ictl);

  // A face once its corners are loaded and its edges and normal formed: its number, its
  // first three vertex numbers and those corners as given (x, y, z).
  struct Face {
    int32_t number = 0;
    std::array<int32_t, 3> vertices{};
    std::array<Vec3, 3> given{};
  };
  void face(const Face& f, const Facet& facet);
  void pole_density(double sigma);
  void point(const Vec3& q0);
  void pass(const std::array<Vec3, 3>& r, int cl_loop, double r1, double xdist, double dp,
            int fsign, double w, double omega);
  void edge(int k, const Vec3& rk, double rlk, const Vec3& rk1, double rlk1, double cross);
  void shift(const Vec3& q);
  void edge_term(double b, double rk, double integral, const Vec3& p);
  void extrapolate(const Vec3& q);
  void non_finite(int thread);
  void gzz(double running);
  void normal_end();

 private:
  std::ofstream file_;
};

}  // namespace qel::bodies

#endif
