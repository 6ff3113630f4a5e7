// The histogram's members for hosts (reading a histogram file the user picks, writing one
// to a given name, handing the table out, the plot steps), the histogram graph with its
// read-out, and the tables computed from the grid or shaped by a style.
#include "qelgrid/viewer/grid_viewer.h"

#include "base/axis_steps.h"
#include "base/pattern_format.h"
#include "debuglog/ignore_failure.h"
#include "desktop/file_dialogs.h"
#include "paths/kept_folder.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"
#include "qelgrid/viewer/histogram/viewer_histogram_file.h"
#include "qelplot/grapher.h"

#include <QLineEdit>

#include <exception>
#include <stdexcept>

namespace qelgrid::viewer {

namespace {

constexpr int32_t kFailed = -1;
constexpr const char* kHistogramFilter = "Histogram Files (*.hst)|*.hst|All files (*.*)|*.*";
// Per cent of the counted cells clipped at each end of a range the grid chooses.
constexpr float kHistogramClip = 1.0f;

std::string one_decimal(double v) { return kestrine::base::format_pattern(v, "0.0"); }

}  // namespace

// The histogram file named after the output grid, else the one last read or saved.
std::string GridViewer::proposed_histogram_file() const {
  const std::string& out = state_.output_grid_name;
  if (out.empty()) return histogram_.last_file;
  return kestrine::paths::folder_of_path(out) + kestrine::paths::file_base_name(out) + ".hst";
}

void GridViewer::ReadHistogram(int32_t& ierr) {
  const kestrine::paths::KeptFolder kept;
  try {
    std::string path = proposed_histogram_file();
    ierr = 0;
    int32_t dialog = 1;
    kestrine::desktop::show_open_file_dialog(path, kHistogramFilter, "Select Histogram File", 0,
                                             dialog);
    if (dialog != 0) {
      ierr = kFailed;
      return;
    }
    read_viewer_histogram_file(path, ierr);
    if (ierr == 0) histogram_.last_file = path;
  } catch (const std::exception& e) {
    ierr = kFailed;
    kestrine::debuglog::note_ignored_failure("no histogram file was read", e.what());
  }
}

void GridViewer::GetHistogram(float& grmin, float& grmax, HostLongArray& cumHist, int32_t& ierr) {
  ierr = kFailed;
  const double low = state_.DHDR[13], high = state_.DHDR[14];
  const std::vector<int32_t>& table = histogram_.cumulative;
  if (state_.work_grid_file.empty() || !(low < high) || table.size() < histogram_size ||
      table[histogram_size - 1] < 1)
    return;
  grmin = static_cast<float>(low);
  grmax = static_cast<float>(high);
  try {
    for (int32_t i = 1; i <= histogram_size; ++i) cumHist(i) = table[static_cast<size_t>(i - 1)];
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(
        std::string("An error occurred while copying the histogram data: ") + e.what());
    return;
  }
  ierr = 0;
}

void GridViewer::GetHistogramFile(QString& HistFile, int32_t& ierr) {
  ierr = kFailed;
  if (state_.work_grid_file.empty()) return;
  try {
    const std::string path = HistFile.toStdString();
    if (!kestrine::paths::file_exists(path).empty() &&
        !kestrine::prompt::ask_yes_no("The specified histogram file already exists. Overwrite?"))
      return;
    // The file is replaced whole: an old one stays until the new one is complete.
    write_viewer_histogram_file(path, ierr);
  } catch (const std::exception& e) {
    ierr = kFailed;
    kestrine::prompt::message_box(
        std::string("An error occurred while writing the histogram data: ") + e.what());
  }
}

// Hosts cannot hand a histogram in: the range and table stay the grid's or a file's.
void GridViewer::DefineHistogram(float&, float&, HostLongArray&, int32_t& ierr) { ierr = kFailed; }

void GridViewer::SetPlotSteps(float& datamin, float& datamax, int32_t& nlmax, float& zstep,
                              float& zmin, float& zmax) {
  float low = zmin, high = zmax;
  try {
    kestrine::base::nice_tick_step(datamin, datamax, nlmax, zstep, low, high);
  } catch (const std::overflow_error& e) {
    // No step gives so few intervals (nlmax below 1, or a range without end).
    kestrine::debuglog::note_ignored_failure("the plot keeps a step of 1", e.what());
    zstep = 1;
    return;
  }
  zmin = low;
  zmax = high;
}

void GridViewer::display_histogram_graph() {
  try {
    const HistogramPanel& p = panels_.widgets.histogram;
    const double grmin = state_.DHDR[13], grmax = state_.DHDR[14];
    p.Text_grid_minimum->setText(QString::fromStdString(one_decimal(grmin)));
    p.Text_grid_maximum->setText(QString::fromStdString(one_decimal(grmax)));
    const std::vector<int32_t>& table = histogram_.cumulative;
    if (table.size() < histogram_size || table[histogram_size - 1] <= 0) return;

    const int32_t bins = histogram_graph_bins(p.Text_num_bins->text().toStdString());
    const HistogramGraphData graph = histogram_graph_data(table, grmin, grmax, bins);
    qzgraph_histogram->RegisterData(graph.data);

    float xmin = static_cast<float>(grmin), xmax = static_cast<float>(grmax);
    float step = 1, low = 0, high = 0;
    int32_t most = 6;
    SetPlotSteps(xmin, xmax, most, step, low, high);
    qzgraph_histogram->setXAxisMin(grmin);
    qzgraph_histogram->setXAxisMax(grmax);
    qzgraph_histogram->setXTickInterval(step);

    float ymin = 0, ymax = static_cast<float>(graph.ymax);
    low = high = 0;
    most = 8;
    SetPlotSteps(ymin, ymax, most, step, low, high);
    qzgraph_histogram->setYAxisMin(low);
    qzgraph_histogram->setYAxisMax(high);
    qzgraph_histogram->setYTickInterval(step);
    qzgraph_histogram->DisplayChart();
    qzgraph_histogram->RefreshGraph(0);
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(
        std::string("An error occurred while displaying the histogram: ") + e.what());
  }
}

void GridViewer::histogram_graph_mouse_move(int32_t inView, double xp, double yp) {
  set_status_panel(6, "");
  set_status_panel(7, "");
  if (inView != 0) {
    for (int panel = 1; panel <= 3; ++panel) set_status_panel(panel, "");
    return;
  }
  set_status_panel(1, one_decimal(xp));
  set_status_panel(2, one_decimal(yp));
  const auto share =
      cumulative_percentage_at(xp, state_.DHDR[13], histogram_.bin_width, histogram_.cumulative);
  set_status_panel(3, share ? kestrine::base::format_pattern(*share, "0.00") : std::string());
}

void GridViewer::Text_num_bins_Change() {
  if (histogram_bins_text_redraws(panels_.widgets.histogram.Text_num_bins->text().toStdString()))
    display_histogram_graph();
}

void GridViewer::recompute_histogram_from_grid() {
  // Computed aside, so that a grid the library refuses leaves the histogram shown.
  GridRealHeader dhdr = state_.DHDR;
  std::vector<int32_t> counts, table;
  const int32_t status = grid_calls_.cumulative_histogram(state_.work_grid_file, state_.IHDR, dhdr,
                                                          kHistogramClip, counts, table);
  if (status < 0) {
    kestrine::debuglog::note_ignored_failure(
        "the histogram stays as it was",
        "the work grid gave no histogram (status " + std::to_string(status) + ")");
    return;
  }
  state_.DHDR[13] = dhdr[13];
  state_.DHDR[14] = dhdr[14];
  histogram_.counts = std::move(counts);
  histogram_.cumulative = std::move(table);
}

void GridViewer::apply_synthetic_histogram(HistogramStyle style) {
  fill_synthetic_histogram(style, histogram_.counts, histogram_.cumulative);
}

}  // namespace qelgrid::viewer
