// The vector product of two 3-vectors and its length: face normals of the body and
// facet models and the turning sense of traced outlines.
#ifndef QELMATH_NUMERICS_CROSS_PRODUCT_H
#define QELMATH_NUMERICS_CROSS_PRODUCT_H

#include <cmath>

namespace qel {

struct CrossProduct {
  double c1 = 0.0;
  double c2 = 0.0;
  double c3 = 0.0;
  double length = 0.0;
};

// a × b = (a2·b3 − a3·b2, a3·b1 − a1·b3, a1·b2 − a2·b1) and its Euclidean length.
inline CrossProduct cross_product(double a1, double a2, double a3, double b1, double b2,
                                  double b3) {
  CrossProduct c;
  c.c1 = a2 * b3 - a3 * b2;
  c.c2 = a3 * b1 - a1 * b3;
  c.c3 = a1 * b2 - a2 * b1;
  c.length = std::sqrt(c.c1 * c.c1 + c.c2 * c.c2 + c.c3 * c.c3);
  return c;
}

}  // namespace qel

#endif
