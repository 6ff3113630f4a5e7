#include "library/library_state.h"

#include "common/byte_file.h"
#include "common/work_memory.h"
#include "gridio/text/unit_io.h"
#include "modelling/fieldmodels/geo_recalc.h"
#include "modelling/mt2d/mt_storage.h"
#include "modelling/mt2d/solver_storage.h"
#include "modelling/rhoplus/rhoplus_state.h"
#include "numerics/cubic_spline.h"
#include "numerics/triangulation/triangulation.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/fft/fft_plans.h"

namespace qel {

void reset_library_state() {
  UnitTable::instance().close_all();
  reset_work_switches();
  tri::reset_family_state();
  reset_interval_memories();
  fieldmodels::reset_geo_frame();
  mt2d::reset_mt_storage();
  mt2d::reset_solver_storage();
  modelling::reset_standard_streams();
  transforms::reset_fft_switches();
  transforms::release_fft_plans();
  transforms::reset_filter_parameters();
  rhoplus::reset_rhoplus_state();
}

}  // namespace qel
