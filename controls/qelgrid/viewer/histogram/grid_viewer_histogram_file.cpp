// The viewer's histogram file through its members (saving it under a chosen name, reading
// a given one and drawing the grid with it) and the values of the shown grid at points.
#include "qelgrid/viewer/grid_viewer.h"

#include "desktop/desktop.h"
#include "desktop/file_dialogs.h"
#include "desktop/file_requests.h"
#include "paths/kept_folder.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"
#include "qelgrid/viewer/histogram/viewer_histogram_file.h"
#include "text/text_basics.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <system_error>

namespace qelgrid::viewer {

namespace {

constexpr int32_t kFailed = -1;

bool is_file(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

void GridViewer::write_viewer_histogram_file(const std::string& path, int32_t& status) {
  const ViewerHistogram h{state_.DHDR[13], state_.DHDR[14], histogram_.cumulative};
  viewer::write_viewer_histogram_file(path, h, status);
}

void GridViewer::read_viewer_histogram_file(const std::string& path, int32_t& status) {
  ViewerHistogram h;
  viewer::read_viewer_histogram_file(path, h, status);
  if (status != 0) return;
  state_.DHDR[13] = h.grmin;
  state_.DHDR[14] = h.grmax;
  histogram_.cumulative = std::move(h.cumulative);
  histogram_.bin_width = histogram_bin_width_for(h.grmin, h.grmax);
}

void GridViewer::SaveHistogram() {
  const kestrine::paths::KeptFolder folder;
  try {
    const std::string proposed = proposed_histogram_file();
    // The overwrite question is the viewer's own, asked once the name is settled.
    kestrine::desktop::FileDialogRequest request = kestrine::desktop::save_dialog_request(
        proposed, "Histogram Files (*.hst)|*.hst|All files (*.*)|*.*", "Select Histogram File", 0,
        "hst");
    request.confirm_overwrite = false;
    const auto chosen = kestrine::desktop::current_file_dialogs().run(request);
    if (!chosen || chosen->empty() || kestrine::text::trim(chosen->front()).empty()) return;
    const std::string path =
        kestrine::paths::with_default_extension(kestrine::text::trim(chosen->front()), "hst");
    if (kestrine::desktop::refused_open_database_file(path)) return;
    // The file is replaced whole, so an old one stays until the new one is complete.
    if (is_file(path) && !kestrine::prompt::ask_yes_no("That file already, exists, overwrite?"))
      return;
    int32_t status = kFailed;
    write_viewer_histogram_file(path, status);
    histogram_.last_file = path;
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(std::string("An error occurred while saving the histogram: ") +
                                  e.what());
  }
}

void GridViewer::DefineHistogramFile(QString& HistFile, int32_t& ierr) {
  ierr = kFailed;
  if (state_.work_grid_file.empty()) return;
  try {
    const std::string path = HistFile.toStdString();
    if (!is_file(path)) {
      kestrine::prompt::message_box("The specified histogram file does not exist");
      return;
    }
    read_viewer_histogram_file(path, ierr);
    if (ierr != 0) return;
    histogram_.last_file = path;
    reset_viewer_panels();
    bool reload = false;
    ierr = LoadGrid(reload);
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(
        std::string("An error occurred while reading the histogram data: ") + e.what());
  }
}

void GridViewer::GetGridValues(int32_t& nx, std::vector<float>& xvec, std::vector<float>& yvec,
                               std::vector<float>& ZVec, int32_t& ierr) {
  ierr = kFailed;
  if (state_.work_grid_file.empty()) return;
  const auto n = static_cast<size_t>(std::llabs(static_cast<long long>(nx)));
  // The library writes |nx| values: arrays that cannot take them get none.
  if (xvec.size() < n || yvec.size() < n || ZVec.size() < n) return;
  const std::vector<double> x(xvec.begin(), xvec.begin() + static_cast<std::ptrdiff_t>(n));
  const std::vector<double> y(yvec.begin(), yvec.begin() + static_cast<std::ptrdiff_t>(n));
  ierr = grid_calls_.point_values(state_.work_grid_file, state_.IHDR, state_.DHDR, nx, x.data(),
                                  y.data(), ZVec.data());
}

void GridViewer::GetGridValueD(int32_t& nx, std::vector<double>& xvec, std::vector<double>& yvec,
                               std::vector<float>& ZVec, int32_t& ierr) {
  ierr = kFailed;
  if (state_.work_grid_file.empty()) return;
  const auto n = static_cast<size_t>(std::llabs(static_cast<long long>(nx)));
  if (xvec.size() < n || yvec.size() < n || ZVec.size() < n) return;
  ierr = grid_calls_.point_values(state_.work_grid_file, state_.IHDR, state_.DHDR, nx, xvec.data(),
                                  yvec.data(), ZVec.data());
}

}  // namespace qelgrid::viewer
