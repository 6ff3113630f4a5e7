// The viewer's side of the Save Grid command: its panels closed before, its progress bar
// while the rows are written and its status bar after.
#include "qelgrid/viewer/grid_viewer.h"

#include "qelgrid/runtime/viewer_event_pump.h"
#include "qelplot/grapher.h"

#include <QFrame>
#include <QProgressBar>
#include <QStatusBar>

namespace qelgrid::viewer {

void GridViewer::mnuSaveGrid_Click(int16_t index) {
  Frame_details->hide();
  Frame_colour_table->hide();
  close_profile_view();
  if (save_grid_state_.export_running) return;

  gridexport::GridWriteProgress progress;
  progress.start = [this] {
    ProgressBar->setValue(0);
    ProgressBar->show();
    StatusBar_coords->hide();
  };
  progress.advance = [this](int32_t percent) {
    ProgressBar->setValue(percent);
    runtime::yield_viewer_events();
  };
  // The projection dialogs are shown over this viewer.
  gridexport::SaveGridServices services = save_grid_services_;
  services.viewer_window = this;
  if (!services.write_histogram_file)
    services.write_histogram_file = [this](const std::string& path) {
      int32_t status = 0;
      write_viewer_histogram_file(path, status);
      return status;
    };
  gridexport::run_save_grid(index, state_, save_grid_state_, services, progress);
  StatusBar_coords->show();
  ProgressBar->hide();
}

}  // namespace qelgrid::viewer
