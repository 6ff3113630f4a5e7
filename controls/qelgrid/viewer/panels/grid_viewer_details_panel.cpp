// The image-details panel: the grid's properties, the sun-shading values with their spin
// buttons, the read increment, and the datum, projection and EPSG code the exports write.
// Its Done checks every entry before it applies any.
#include "qelgrid/viewer/grid_viewer.h"

#include "base/numbers.h"
#include "base/pattern_format.h"
#include "base/plain_numbers.h"
#include "desktop/desktop.h"
#include "prompt/prompt.h"
#include "qelgrid/projections/epsg_tables/epsg_definitions_store.h"
#include "qelgrid/projections/projection_data_files.h"
#include "qelgrid/viewer/display/grid_file_kind.h"
#include "qelgrid/viewer/panels/panel_layout.h"
#include "qelgrid/viewer/panels/viewer_panel_rules.h"
#include "qelgrid/viewer/viewer_wide_settings.h"

#include <QFrame>
#include <QLineEdit>

#include <cmath>

namespace qelgrid::viewer {

namespace {

double twips_per_pixel() {
  return kestrine::desktop::twips_per_pixel(kestrine::desktop::current_screen().info().dpi_x);
}
int32_t twips(int pixels) { return static_cast<int32_t>(std::lround(pixels * twips_per_pixel())); }
int pixels(int32_t t) { return static_cast<int>(std::lround(t / twips_per_pixel())); }

QString whole(double v) { return QString::fromStdString(kestrine::base::format_pattern(v, "0")); }
// A value as the boxes show it without a pattern ("45", "1.5", ".25").
QString plain(float v) { return QString::fromStdString(kestrine::base::general_number_text(v, 7)); }

void show_text(QLineEdit* box, const std::string& text) {
  box->setText(QString::fromStdString(text));
}

}  // namespace

void GridViewer::menu_display_image_details_Click() {
  // Open as far as the control goes: the control itself may not be on screen.
  if (Frame_details->isVisibleTo(this)) {
    Frame_details->hide();
    return;
  }
  // The definitions are read once, when the file is there; the panel opens without them.
  projections::load_epsg_definitions_when_needed(projections::projection_user_data_folder());

  ViewerWideSettings& wide = viewer_wide_settings();
  DetailsPanel& p = panels_.widgets.details;
  p.Text_datum->setText(QString::fromStdString(wide.ermapper_datum.empty() ? std::string("WGS84")
                                                                           : wide.ermapper_datum));
  if (wide.ermapper_projection.empty()) wide.ermapper_projection = "SUTM54";
  show_text(p.Text_projection, wide.ermapper_projection);
  p.Text_EPSG_code->setText(whole(wide.current_epsg_code));
  p.Text_sun_azimuth->setText(whole(display_.sun_azimuth));
  p.Text_sun_inclin->setText(whole(display_.sun_inclination));
  p.Text_sun_contrast->setText(plain(display_.sun_contrast));
  panels_.sun_values_at_open = {display_.sun_azimuth, display_.sun_inclination,
                                display_.sun_contrast};

  // The grid's properties as its loading wrote them.
  const GridDetailsText& g = display_.details;
  for (const auto& [box, text] : std::initializer_list<std::pair<QLineEdit*, const std::string*>>{
           {p.Text_grid_file_name, &g.file_name},
           {p.Text_grid_format, &g.format},
           {p.Text_min_east, &g.min_east},
           {p.Text_max_east, &g.max_east},
           {p.Text_min_north, &g.min_north},
           {p.Text_max_north, &g.max_north},
           {p.Text_x_cell, &g.x_cell},
           {p.Text_y_cell, &g.y_cell},
           {p.Text_num_x, &g.num_x},
           {p.Text_num_y, &g.num_y},
           {p.Text_grid_rot, &g.rotation},
           {p.Text_grid_null, &g.null_value},
           {p.Text_grid_zmin, &g.zmin},
           {p.Text_grid_zmax, &g.zmax},
           {p.Text_grid_zmean, &g.zmean},
           {p.Text_grid_zvar, &g.zvar}})
    show_text(box, *text);
  p.Text_grid_read_increment->setText(whole(state_.read_increment));

  // The panel covers the control, its controls centred where they fit.
  Frame_details->setGeometry(0, 0, width(), height());
  Frame_details_resize->resize(Frame_details_resize->sizeHint());
  const TwipRect form =
      centred_details_form(twips(width()), twips(height()), twips(Frame_details_resize->width()),
                           twips(Frame_details_resize->height()));
  Frame_details_resize->move(pixels(form.left), pixels(form.top));
  Frame_details->show();
  Frame_details->raise();
  Frame_colour_table->hide();
  close_profile_view();
}

void GridViewer::Command_done_details_Click() {
  DetailsPanel& p = panels_.widgets.details;
  const auto number = [](const QLineEdit* box) {
    return kestrine::base::read_plain_number(box->text().toStdString());
  };
  // Every check before anything is applied: a failed one puts a value back and leaves the
  // panel open.
  const auto inclination = number(p.Text_sun_inclin);
  if (!inclination) {
    kestrine::prompt::message_box("Sun inclination must be a numeric value");
    p.Text_sun_inclin->setText(plain(display_.sun_inclination));
    return;
  }
  const auto azimuth = number(p.Text_sun_azimuth);
  if (!azimuth) {
    kestrine::prompt::message_box("Sun azimuth must be a numeric value");
    p.Text_sun_azimuth->setText(plain(display_.sun_azimuth));
    return;
  }
  const auto contrast = number(p.Text_sun_contrast);
  if (!contrast) {
    kestrine::prompt::message_box("Sun contrast must be a numeric value");
    p.Text_sun_contrast->setText(QStringLiteral("1"));
    return;
  }
  if (!(*contrast > 0)) {
    kestrine::prompt::message_box("Sun contrast must be positive");
    p.Text_sun_contrast->setText(QStringLiteral("1"));
    return;
  }
  display_.sun_azimuth = sun_azimuth_from_entry(*azimuth);
  display_.sun_inclination = sun_inclination_from_entry(*inclination);
  display_.sun_contrast = static_cast<float>(*contrast);

  bool reloaded = false;
  const auto increment = number(p.Text_grid_read_increment);
  if (!increment) {
    p.Text_grid_read_increment->setText(whole(state_.read_increment));
  } else if (*increment != state_.read_increment) {
    if (!read_increment_accepted(*increment, state_.read_increment, state_.IHDR[7],
                                 state_.IHDR[8])) {
      p.Text_grid_read_increment->setText(whole(state_.read_increment));
    } else {
      // The grid read anew at the increment, from its own header.
      if (treated_as_grid(state_.gridfile))
        state_.header_status = grid_calls_.read_header(state_.gridfile, state_.IHDR, state_.DHDR);
      else
        identify_raster_image(state_.gridfile);
      state_.grid_loaded = false;
      state_.read_increment = static_cast<int32_t>(kestrine::base::round_half_even(*increment));
      bool reload = true;
      // A load that fails has shown why; the panel stays as it is.
      if (LoadGrid(reload) != 0) return;
      reloaded = true;
      if (const auto cells = max_cells_after_reload(state_.IHDR[7], state_.IHDR[8]))
        properties_.record_max_cells(*cells);
    }
  }

  const bool sun_changed = display_.sun_azimuth != panels_.sun_values_at_open[0] ||
                           display_.sun_inclination != panels_.sun_values_at_open[1] ||
                           display_.sun_contrast != panels_.sun_values_at_open[2];
  if (!reloaded && SunIlluminated() && !state_.is_picture && sun_changed) rerender_shown_grid();
  Frame_details->hide();
}

void GridViewer::Command_select_EPSG_code_Click() {
  if (panels_.dialogs.epsg_codes() == 0)
    panels_.widgets.details.Text_EPSG_code->setText(
        whole(viewer_wide_settings().current_epsg_code));
}

// The dialog keeps its choice for the exports; the panel reads nothing back.
void GridViewer::Command_define_mapinfo_Click() { panels_.dialogs.mapinfo_projection(); }

void GridViewer::Spin_sun_azimuth_Click(int32_t delta) {
  display_.sun_azimuth = sun_azimuth_spin(display_.sun_azimuth, delta);
  panels_.widgets.details.Text_sun_azimuth->setText(whole(display_.sun_azimuth));
}

void GridViewer::Spin_sun_illumination_Click(int32_t delta) {
  const auto inclination = sun_inclination_spin(display_.sun_inclination, delta);
  if (!inclination) return;
  display_.sun_inclination = *inclination;
  panels_.widgets.details.Text_sun_inclin->setText(whole(display_.sun_inclination));
}

}  // namespace qelgrid::viewer
