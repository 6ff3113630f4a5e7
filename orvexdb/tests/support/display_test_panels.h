// A pseudosection panel that records the calls the main window makes on it.
#pragma once

#include "display/display_controls.h"

#include <string>
#include <vector>

namespace orvex::display::testing {

class RecordingPanel final : public PanelApi {
 public:
  void set_enabled(bool on) override {
    enabled = on;
    calls.push_back(on ? "enable" : "disable");
  }
  void set_pseudosection_display_scale() override { calls.push_back("scale"); }
  void ClearPsueodosectionDisplay() override { calls.push_back("clear"); }
  void set_doApplyMask(bool on) override { calls.push_back(on ? "mask 1" : "mask 0"); }
  void update_pseudosection_display(bool update_grid, int32_t plot_point, int32_t level,
                                    int32_t& ierr) override {
    calls.push_back("update " + std::to_string(update_grid) + " " + std::to_string(plot_point) +
                    " " + std::to_string(level));
    ierr = next_ierr;
  }
  int32_t colour_section() const override { return section; }
  void get_display_index_and_range(int32_t& colour_index, float& range_min,
                                   float& range_max) override {
    calls.push_back("range");
    colour_index = section + 100;
    range_min = -1;
    range_max = 1;
  }

  int32_t count(const std::string& call) const {
    int32_t n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }

  std::vector<std::string> calls;
  bool enabled = true;
  int32_t next_ierr = 0;
  int32_t section = 0;
};

}  // namespace orvex::display::testing
