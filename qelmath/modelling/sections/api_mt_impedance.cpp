// Exported MT impedance routines: argument conversion around sections/.
#include <complex>

#include "common/abi.h"
#include "modelling/sections/mt_conversions.h"
#include "modelling/sections/mt_impedance.h"
#include "qelmath/qel_mt_impedance.h"

using namespace qel::sections;

namespace {

// A complex argument is two floats, real part first (the layout std::complex guarantees).
std::complex<float>* complex_at(float* z) { return reinterpret_cast<std::complex<float>*>(z); }
std::complex<float> complex_in(const float* z) { return {z[0], z[1]}; }

}  // namespace

QEL_EXPORT void MTCOMP(const float* freq, const float* angle, const float* ndf,
                       const int32_t* ichan, const float* spec, float* zt, float* varz, float* rhoa,
                       float* phase, float* drho, float* dphase, int32_t* status) {
  qel::guarded(status, {}, [&] {
    const MtOutputs out{std::span<std::complex<float>, 6>(complex_at(zt), 6),
                        std::span<float, 6>(varz, 6),
                        std::span<float, 4>(rhoa, 4),
                        std::span<float, 4>(phase, 4),
                        std::span<float, 4>(drho, 4),
                        std::span<float, 4>(dphase, 4)};
    *status = mtcomp(*freq, *angle, *ndf, std::span<const int32_t, kMtSlots>(ichan, kMtSlots),
                     std::span<const float>(spec, kMtSlots * kMtSlots), out);
  });
}

QEL_EXPORT void CONVR2Z(float* z, const float* rho, const float* phi, const float* t) {
  qel::guarded_void([&] { *complex_at(z) = resistivity_to_impedance(*rho, *phi, *t); });
}

QEL_EXPORT float CONVZ2R(const float* z, const float* t) {
  return qel::guarded_value(0.0f, [&] { return impedance_to_resistivity(complex_in(z), *t); });
}

QEL_EXPORT float CONVZ2P(const float* z, const float* /*t*/) {
  return qel::guarded_value(0.0f, [&] { return impedance_to_phase(complex_in(z)); });
}

QEL_EXPORT void CONVR2C(float* c, const float* rho, const float* phi, const float* t) {
  qel::guarded_void([&] { *complex_at(c) = resistivity_to_c_response(*rho, *phi, *t); });
}
