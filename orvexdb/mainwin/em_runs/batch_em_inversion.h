// The command line's "EMINVERT" runs through the EM inversion run driver.
#pragma once

#include "commands/batch_em_services.h"
#include "eminv/run_driver/em_run_driver.h"

namespace orvex::mainwin {

// The driver's parameters for a run the command line asks for.
eminv::EmRunParameters em_run_parameters(const commands::EmInversionRun& run);

}  // namespace orvex::mainwin
