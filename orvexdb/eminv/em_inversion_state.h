// Program-wide state of the layered-earth EM inversion: the records of the control last
// loaded, the initial model, the station data and result of the runs, the output options
// and the section grid record. Which control the records hold is kept below, with the
// survey database (db/em_control_cache.h), so closing the database drops it.
#pragma once

#include "eminv/output/em_output_definitions.h"
#include "eminv/records/em_records.h"
#include "eminv/sections/section_grid_file.h"

namespace orvex::eminv {

struct EmInversionState {
  EMInversionControl control;
  EMTransmitterSet transmitters;
  EMReceiverSet receivers;
  LayerModel layer_model;
  EMStationData station_data;
  EMStationResult station_result;
  EMOutputDefinitions output_definitions;
  SectionGridSpecification section_grid;
};

EmInversionState& em_inversion_state();
void reset_em_inversion_state();

}  // namespace orvex::eminv
