// The colour-table strip and the histogram panel: their buttons and boxes, and the
// panels' making, filling and wiring with the control. Changes made on the histogram panel
// reach the picture only through its Done.
#include "qelgrid/viewer/grid_viewer.h"

#include "base/plain_numbers.h"
#include "desktop/desktop.h"
#include "prompt/prompt.h"
#include "qelgrid/projections/epsg_codes/epsg_codes_form.h"
#include "qelgrid/projections/mapinfo/mapinfo_projection_form.h"
#include "qelgrid/viewer/display/picture_box.h"
#include "qelgrid/viewer/histogram/viewer_histogram_file.h"
#include "qelgrid/viewer/panels/panel_layout.h"
#include "qelgrid/viewer/viewer_wide_settings.h"
#include "qelplot/grapher.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

#include <cmath>

namespace qelgrid::viewer {

namespace {

double twips_per_pixel() {
  return kestrine::desktop::twips_per_pixel(kestrine::desktop::current_screen().info().dpi_x);
}
int32_t to_twips(int pixels) {
  return static_cast<int32_t>(std::lround(pixels * twips_per_pixel()));
}
int to_pixels(int32_t twips) { return static_cast<int>(std::lround(twips / twips_per_pixel())); }

std::string box_text(const QLineEdit* box) { return box->text().toStdString(); }

}  // namespace

// ---- Making and wiring the panels ----

void GridViewer::connect_panels() {
  ColourTableStrip& s = panels_.widgets.strip;
  for (int16_t i = 0; i < 2; ++i)
    connect(s.Command_select_colour_table[static_cast<size_t>(i)], &QPushButton::clicked, this,
            [this, i] { Command_select_colour_table_Click(i); });
  connect(s.Command_clear_colour_table, &QPushButton::clicked, this,
          [this] { Command_clear_colour_table_Click(); });
  connect(s.Command_colour_table, &QPushButton::clicked, this,
          [this] { Command_colour_table_Click(); });

  DetailsPanel& d = panels_.widgets.details;
  connect(d.Command_done_details, &QPushButton::clicked, this,
          [this] { Command_done_details_Click(); });
  connect(d.Command_select_EPSG_code, &QPushButton::clicked, this,
          [this] { Command_select_EPSG_code_Click(); });
  connect(d.Command_define_mapinfo, &QPushButton::clicked, this,
          [this] { Command_define_mapinfo_Click(); });
  d.Spin_sun_azimuth->on_down = [this] { Spin_sun_azimuth_Click(-1); };
  d.Spin_sun_azimuth->on_up = [this] { Spin_sun_azimuth_Click(1); };
  d.Spin_sun_illumination->on_down = [this] { Spin_sun_illumination_Click(-1); };
  d.Spin_sun_illumination->on_up = [this] { Spin_sun_illumination_Click(1); };

  HistogramPanel& h = panels_.widgets.histogram;
  for (int16_t i = 0; i < 2; ++i) {
    connect(h.Command_read_histogram[static_cast<size_t>(i)], &QPushButton::clicked, this,
            [this, i] { Command_read_histogram_Click(i); });
    connect(h.Command_update_histogram[static_cast<size_t>(i)], &QPushButton::clicked, this,
            [this, i] { Command_update_histogram_Click(i); });
  }
  connect(h.Command_done_histogram, &QPushButton::clicked, this,
          [this] { Command_done_histogram_Click(); });
  connect(h.Text_num_bins, &QLineEdit::textChanged, this, [this] { Text_num_bins_Change(); });

  panels_.popup = build_popup_menu(*this, this);
  connect(panels_.popup.mnuPopup, &QMenu::aboutToShow, this, [this] { sync_menu_checks(); });
  sync_menu_checks();

  panels_.dialogs.epsg_codes = [this] { return projections::show_epsg_codes_dialog(this); };
  panels_.dialogs.mapinfo_projection = [this] {
    return projections::show_mapinfo_projection_dialog(this);
  };
  // The ER Mapper and GeoTIFF exports take their datum, projection and code from the
  // details panel.
  save_grid_services_.datum_text = [this] { return box_text(panels_.widgets.details.Text_datum); };
  save_grid_services_.projection_text = [this] {
    return box_text(panels_.widgets.details.Text_projection);
  };
  save_grid_services_.show_epsg_code = [this](const std::string& code) {
    panels_.widgets.details.Text_EPSG_code->setText(QString::fromStdString(code));
  };
}

// The boxes show the stored datum and projection from the start, so that an export before
// the panel is first opened writes what is stored.
void GridViewer::fill_panels_at_start() {
  const ViewerWideSettings& wide = viewer_wide_settings();
  DetailsPanel& d = panels_.widgets.details;
  d.Text_datum->setText(QString::fromStdString(wide.ermapper_datum.empty() ? std::string("WGS84")
                                                                           : wide.ermapper_datum));
  d.Text_projection->setText(QString::fromStdString(
      wide.ermapper_projection.empty() ? std::string("SUTM54") : wide.ermapper_projection));
  d.Text_EPSG_code->setText(QString::number(wide.current_epsg_code));
  draw_colour_bar(histogram_.colour_map_file, histogram_.user_colour_table, panels_.colour_bar);
}

void GridViewer::rerender_shown_grid() {
  if (state_.gridfile.empty()) return;
  bool reload = false;
  LoadGrid(reload);
}

// ---- The colour-table strip ----

void GridViewer::Command_select_colour_table_Click(int16_t index) {
  ColourTableStrip& s = panels_.widgets.strip;
  std::string file = histogram_.colour_map_file;
  const std::string start = index == 1 ? viewer_wide_settings().colour_table_folder : std::string();
  panels_.colour_bar.size = s.Picture_texture_colour_bar->size();
  int32_t status = -1;
  select_colour_table_file(0, "", file, start, histogram_.user_colour_table, panels_.colour_bar,
                           status);
  s.Picture_texture_colour_bar->setToolTip(panels_.colour_bar.tool_tip);
  s.Picture_texture_colour_bar->update();
  if (status != 0 || file.empty()) return;
  histogram_.colour_map_file = file;
  properties_.menu_set_colour_map(UserDefined);
  if (!state_.gridfile.empty()) {
    Frame_colour_table->hide();
    rerender_shown_grid();
    Frame_colour_table->show();
  }
  sync_menu_checks();
}

void GridViewer::Command_clear_colour_table_Click() {
  ColourTableStrip& s = panels_.widgets.strip;
  histogram_.colour_map_file.clear();
  histogram_.user_colour_table.count = 0;
  panels_.colour_bar.size = s.Picture_texture_colour_bar->size();
  draw_colour_bar("", histogram_.user_colour_table, panels_.colour_bar);
  s.Picture_texture_colour_bar->setToolTip(panels_.colour_bar.tool_tip);
  s.Picture_texture_colour_bar->update();
  if (!state_.gridfile.empty()) {
    Frame_colour_table->hide();
    rerender_shown_grid();
    Frame_colour_table->show();
  }
  properties_.menu_set_colour_map(Rainbow);
  sync_menu_checks();
}

void GridViewer::Command_colour_table_Click() { Frame_colour_table->hide(); }

// ---- The histogram panel ----

void GridViewer::open_histogram_panel() {
  Toolbar_Fennick->hide();
  const QSize twips = size_in_twips();
  const HistogramPanelLayout layout = histogram_panel_layout(
      twips.width(), twips.height(), to_twips(StatusBar_coords->sizeHint().height()),
      to_twips(Frame_histogram->width()), to_twips(Frame_histogram->height()));
  if (layout.graph) {
    Frame_histogram->setGeometry(0, 0, to_pixels(layout.frame.width),
                                 to_pixels(layout.frame.height));
    qzgraph_histogram->setGeometry(to_pixels(layout.graph->left), to_pixels(layout.graph->top),
                                   to_pixels(layout.graph->width), to_pixels(layout.graph->height));
    qzgraph_histogram->show();
    qzgraph_histogram->raise();
    panels_.widgets.histogram.Frame_histo_left->move(
        panels_.widgets.histogram.Frame_histo_left->x(), to_pixels(*layout.controls_top));
  } else {
    Frame_histogram->move(0, 0);
  }
  display_histogram_graph();
  histogram_.changed = false;
  Frame_histogram->show();
  Frame_histogram->raise();
  Frame_colour_table->hide();
  close_profile_view();
}

// The range and its bin width after the histogram changed on the panel, and its graph.
void GridViewer::histogram_panel_changed() {
  histogram_.changed = true;
  histogram_.bin_width = histogram_bin_width_for(state_.DHDR[13], state_.DHDR[14]);
  display_histogram_graph();
}

void GridViewer::Command_read_histogram_Click(int16_t index) {
  if (index == 1) {
    SaveHistogram();
    return;
  }
  int32_t ierr = -1;
  ReadHistogram(ierr);
  if (ierr == 0) histogram_panel_changed();
}

void GridViewer::Command_update_histogram_Click(int16_t index) {
  HistogramPanel& h = panels_.widgets.histogram;
  if (index == 0) {
    // Reset: the range chosen from the grid again.
    h.Combo_histogram_distribution->setCurrentIndex(static_cast<int>(HistogramStyle::FromGrid));
    state_.DHDR[13] = state_.DHDR[14] = 0;
    recompute_histogram_from_grid();
    histogram_panel_changed();
    return;
  }
  const auto minimum = kestrine::base::read_plain_number(box_text(h.Text_grid_minimum));
  if (!minimum) {
    kestrine::prompt::message_box("The minimum value is not valid");
    return;
  }
  const auto maximum = kestrine::base::read_plain_number(box_text(h.Text_grid_maximum));
  if (!maximum) {
    kestrine::prompt::message_box("The maximum value is not valid");
    return;
  }
  if (!(*maximum > *minimum)) {
    kestrine::prompt::message_box("The maximum value must be greater than the minimum value");
    return;
  }
  state_.DHDR[13] = *minimum;
  state_.DHDR[14] = *maximum;
  const int style = h.Combo_histogram_distribution->currentIndex();
  if (style > static_cast<int>(HistogramStyle::FromGrid) &&
      style < static_cast<int>(histogram_style_names.size()))
    apply_synthetic_histogram(static_cast<HistogramStyle>(style));
  else
    recompute_histogram_from_grid();
  histogram_panel_changed();
}

void GridViewer::Command_done_histogram_Click() {
  Toolbar_Fennick->show();
  qzgraph_histogram->hide();
  Frame_histogram->hide();
  if (histogram_.changed) rerender_shown_grid();
  histogram_.changed = false;
}

}  // namespace qelgrid::viewer
