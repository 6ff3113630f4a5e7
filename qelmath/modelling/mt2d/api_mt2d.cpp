// Exported MT response entry: argument conversion around the response run.
#include "common/abi.h"
#include "modelling/mt2d/mt2d_response.h"
#include "qelmath/qel_mt2d.h"

QEL_EXPORT void MT2DRESPONSE(const char* startup_file, int32_t startup_len,
                             const char* response_file, int32_t response_len, int32_t* start_int1,
                             float* start_real2, int32_t* start_int3, int32_t* start_int5,
                             float* misfit, int32_t* status) {
  qel::guarded(status, {}, [&] {
    *status = 0;
    qel::mt2d::ResponseRun run;
    const int32_t result = qel::mt2d::run_mt2d_response(
        qel::text_in(startup_file, startup_len), qel::text_in(response_file, response_len), run);
    if (run.startup_read) {
      *start_int1 = run.startup.int1;
      *start_real2 = run.startup.real2;
      *start_int3 = run.startup.int3;
      *start_int5 = run.startup.int5;
    }
    if (run.misfit_set) *misfit = run.misfit;
    *status = result;
  });
}
