// Exported Rho+ entry: argument conversion around rhoplus/.
#include "common/abi.h"
#include "modelling/rhoplus/rhoplus_run.h"
#include "qelmath/qel_rhoplus.h"

QEL_EXPORT void RHOPLUS(const char* dirname, int32_t dirname_len, const char* root,
                        int32_t root_len, const int32_t* nbound, const int32_t* ndata, float* data,
                        const int32_t* ibase, int32_t* nlev, float* model, float* chisq,
                        float* chiref, int32_t* status) {
  qel::guarded(status, {}, [&] {
    qel::rhoplus::RunResults results;
    *status =
        qel::rhoplus::run_rhoplus(qel::text_in(dirname, dirname_len), qel::text_in(root, root_len),
                                  *nbound, *ndata, data, *ibase, model, results);
    if (results.chisq_set) *chisq = static_cast<float>(results.chisq);
    if (results.chiref_set) *chiref = static_cast<float>(results.chiref);
    if (results.nlev_set) *nlev = results.nlev;
  });
}
