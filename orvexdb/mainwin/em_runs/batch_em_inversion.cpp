#include "mainwin/em_runs/batch_em_inversion.h"

#include "commands/shell_services.h"

namespace orvex::mainwin {

eminv::EmRunParameters em_run_parameters(const commands::EmInversionRun& run) {
  eminv::EmRunParameters p;
  p.iOpt = run.resume;
  p.iFwd = run.forward_option;
  p.iPrev = run.previous_model_flag;
  p.CurrentLine = run.tx_line;
  p.ControlID = run.control_id;
  p.InitialModelID = run.model_id;
  p.iStart = run.first_station;
  p.iEnd = run.last_station;
  p.istep = run.station_step;
  p.prevMisfitThreshold = run.previous_model_threshold;
  p.timeOffset = static_cast<float>(run.time_offset);
  p.AmplitudeScale = static_cast<float>(run.amplitude_scale);
  p.RejectMisfitIncrease = run.reject_misfit_increase;
  p.iskip = run.skip_count;
  return p;
}

}  // namespace orvex::mainwin
