#include "mainwin/em_import/tem_decay_graph.h"

#include "import/tem/tem_import_state.h"

#include "prompt/prompt.h"

#include <exception>
#include <string>

namespace orvex::mainwin {

namespace {
constexpr double kDecayNull = -1e30;
constexpr double kDecayMissing = -1e32;
constexpr int32_t kLogLinear = 1;
constexpr int32_t kDecayMarker = 2;
}  // namespace

float tem_decay_x_cutoff(float first_window_us) {
  float c = 1;
  while (first_window_us < c && first_window_us > 0) c /= 10;
  return c;
}

void draw_tem_decay(int32_t reading, int32_t /*second_reading*/, int32_t channels,
                    float linear_cutoff, display::GraphApi& graph) {
  try {
    const import::TemImportState& s = import::tem_import_state();
    graph.ClearAll();
    const int32_t n = channels < 0 ? 0 : channels;
    display::GraphTable data;
    data.resize(2, n + 1);
    data.at(0, 0) = 1;
    for (int32_t i = 1; i <= n; ++i) {
      data.at(0, i) =
          static_cast<double>(s.tem_window_centres.at(static_cast<size_t>(i - 1))) * 1000;
      const double v = s.em_plot_point_values.at(reading, i);
      data.at(1, i) = v > kDecayNull ? v : kDecayMissing;
    }
    display::GraphCodes markers;
    markers.resize(1, n);
    for (int32_t i = 1; i <= n; ++i) markers.at(1, i) = kDecayMarker;

    graph.set_title("");
    graph.set_data_null(kDecayNull);
    graph.set_axis_types(kLogLinear, kLogLinear);
    graph.set_axis(display::GraphAxis::YCutoff, linear_cutoff);
    graph.RegisterData(data);
    graph.RegisterMarker(markers);
    graph.set_axis(display::GraphAxis::YTick, 1);
    graph.set_axis(display::GraphAxis::YMin, 0);
    graph.set_axis(display::GraphAxis::YMax, 0);

    const float first = n >= 1 ? static_cast<float>(data.at(0, 1)) : 0.0f;
    const float c = tem_decay_x_cutoff(first);
    graph.set_axis(display::GraphAxis::XCutoff, c);
    graph.set_axis(display::GraphAxis::XMin, c);
    graph.set_axis(display::GraphAxis::XMax, n >= 1 ? static_cast<float>(data.at(0, n)) : 0.0f);
    graph.set_axis(display::GraphAxis::XTick, 1);
    graph.set_plot_points(true);
    graph.RefreshGraph(0);
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(std::string("An error occurred while generating the graph: ") +
                                  e.what());
  }
}

}  // namespace orvex::mainwin
