#include "import/tem/tem_import_state.h"

#include <stdexcept>

namespace orvex::import {

void TemDecayTable::resize(int32_t readings, int32_t channels) {
  channels_ = channels > 0 ? channels : 0;
  rows_.assign(readings > 0 ? static_cast<size_t>(readings) : 0,
               std::vector<double>(static_cast<size_t>(channels_), 0.0));
}

double TemDecayTable::at(int32_t reading, int32_t channel) const {
  if (reading < 1 || reading > readings() || channel < 1 || channel > channels_)
    throw std::out_of_range("no decay value at that reading and channel");
  return rows_[static_cast<size_t>(reading - 1)][static_cast<size_t>(channel - 1)];
}

void TemDecayTable::set(int32_t reading, int32_t channel, double value) {
  if (reading < 1 || channel < 1) throw std::out_of_range("no decay value at that reading");
  if (channel > channels_) {
    channels_ = channel;
    for (auto& row : rows_) row.resize(static_cast<size_t>(channels_), 0.0);
  }
  if (reading > readings())
    rows_.resize(static_cast<size_t>(reading), std::vector<double>(static_cast<size_t>(channels_)));
  rows_[static_cast<size_t>(reading - 1)][static_cast<size_t>(channel - 1)] = value;
}

TemImportState& tem_import_state() {
  static TemImportState state;
  return state;
}

void reset_tem_import_state() { tem_import_state() = TemImportState{}; }

int32_t& tem_role_column(TemRole role) {
  return tem_import_state().tem_role_columns[static_cast<size_t>(role)];
}

}  // namespace orvex::import
