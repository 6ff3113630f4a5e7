#include "qelgrid/viewer/panels/viewer_panels.h"

#include "qelgrid/viewer/display/picture_box.h"
#include "qelgrid/viewer/histogram/histogram_model.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qelgrid::viewer {

namespace {

QString latin(const char* text) { return QString::fromLatin1(text); }

QLineEdit* text_box(QWidget* parent, const char* name, const char* text, const char* tip = "") {
  auto* box = new QLineEdit(latin(text), parent);
  box->setObjectName(latin(name));
  box->setToolTip(latin(tip));
  return box;
}

QLabel* label(QWidget* parent, const QString& name, const char* caption) {
  auto* l = new QLabel(latin(caption), parent);
  l->setObjectName(name);
  return l;
}

QPushButton* button(QWidget* parent, const QString& name, const char* caption,
                    const char* tip = "") {
  auto* b = new QPushButton(latin(caption), parent);
  b->setObjectName(name);
  b->setToolTip(latin(tip));
  return b;
}

QString member(const char* name, int index) {
  return latin(name) + QStringLiteral("_%1").arg(index);
}

}  // namespace

SpinButton::SpinButton(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  up_ = new QPushButton(QStringLiteral("\u25B2"), this);
  down_ = new QPushButton(QStringLiteral("\u25BC"), this);
  for (QPushButton* b : {up_, down_}) {
    b->setFixedSize(16, 11);
    b->setFocusPolicy(Qt::NoFocus);
    column->addWidget(b);
  }
  connect(up_, &QPushButton::clicked, this, [this] {
    if (on_up) on_up();
  });
  connect(down_, &QPushButton::clicked, this, [this] {
    if (on_down) on_down();
  });
}

void build_colour_table_strip(ColourTableStrip& s, QFrame* frame, PictureBox* colour_bar) {
  auto* row = new QHBoxLayout(frame);
  row->setContentsMargins(4, 2, 4, 2);
  s.Label_image_4 = label(frame, member("Label_image", 4), "Colour Table");
  s.Picture_texture_colour_bar = colour_bar;
  colour_bar->setParent(frame);
  colour_bar->setObjectName(QStringLiteral("Picture_texture_colour_bar"));
  colour_bar->setMinimumSize(120, 16);
  colour_bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  s.Command_select_colour_table[1] =
      button(frame, member("Command_select_colour_table", 1), "...",
             "Select a colour table from the Colour Table Default folder");
  s.Command_select_colour_table[0] =
      button(frame, member("Command_select_colour_table", 0), "...",
             "Select a colour table from the folder containing the grid file");
  s.Command_clear_colour_table = button(frame, QStringLiteral("Command_clear_colour_table"),
                                        "Clear", "Clear the current Colour Table");
  s.Command_colour_table = button(frame, QStringLiteral("Command_colour_table"), "Done");
  row->addWidget(s.Label_image_4);
  row->addWidget(colour_bar, 1);
  for (QPushButton* b : {s.Command_select_colour_table[1], s.Command_select_colour_table[0],
                         s.Command_clear_colour_table, s.Command_colour_table})
    row->addWidget(b);
  frame->resize(frame->sizeHint());
}

void build_details_panel(DetailsPanel& p, QFrame* inner) {
  auto* grid = new QGridLayout(inner);
  int stat = 0, row = 0, column = 0;
  // A caption and its control, filling the left pair of columns, then the right.
  const auto add = [&](const QString& label_name, const char* caption, QWidget* control) {
    grid->addWidget(label(inner, label_name, caption), row, column);
    grid->addWidget(control, row, column + 1);
    if (column == 0) {
      column = 2;
    } else {
      column = 0;
      ++row;
    }
  };
  const auto stats = [&](const char* caption, QLineEdit*& box, const char* name,
                         const char* tip = "") {
    box = text_box(inner, name, "", tip);
    add(member("Label_grid_stats", stat++), caption, box);
  };
  stats("Name", p.Text_grid_file_name, "Text_grid_file_name");
  stats("Format", p.Text_grid_format, "Text_grid_format");
  stats("Minimum easting", p.Text_min_east, "Text_min_east");
  stats("Maximum easting", p.Text_max_east, "Text_max_east");
  stats("Minimum northing", p.Text_min_north, "Text_min_north");
  stats("Maximum northing", p.Text_max_north, "Text_max_north");
  stats("X cell size", p.Text_x_cell, "Text_x_cell");
  stats("Y cell size", p.Text_y_cell, "Text_y_cell");
  stats("Cells per line", p.Text_num_x, "Text_num_x");
  stats("Number of lines", p.Text_num_y, "Text_num_y");
  stats("Rotation", p.Text_grid_rot, "Text_grid_rot");
  stats("Null value", p.Text_grid_null, "Text_grid_null");
  stats("Read increment", p.Text_grid_read_increment, "Text_grid_read_increment",
        "The increment used for reading the grid file. You can change this to a larger or "
        "smaller value to decrease or increase the displayed image resolution.");
  stats("Minimum", p.Text_grid_zmin, "Text_grid_zmin");
  stats("Maximum", p.Text_grid_zmax, "Text_grid_zmax");
  stats("Average", p.Text_grid_zmean, "Text_grid_zmean");
  stats("Variance", p.Text_grid_zvar, "Text_grid_zvar");
  if (column != 0) column = 0, ++row;

  // The sun: each angle box with its spin button.
  const auto with_spin = [&](QLineEdit* box, SpinButton*& spin, const char* name) {
    auto* holder = new QWidget(inner);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    spin = new SpinButton(holder);
    spin->setObjectName(latin(name));
    line->addWidget(box, 1);
    line->addWidget(spin);
    return holder;
  };
  p.Text_sun_inclin = text_box(inner, "Text_sun_inclin", "45");
  p.Text_sun_azimuth = text_box(inner, "Text_sun_azimuth", "90");
  p.Text_sun_contrast =
      text_box(inner, "Text_sun_contrast", "1", "Increase this value to make the image lighter");
  for (QLineEdit* box : {p.Text_sun_inclin, p.Text_sun_azimuth, p.Text_sun_contrast})
    box->setAlignment(Qt::AlignRight);
  add(member("Label_image_style", 3), "Sun inclination",
      with_spin(p.Text_sun_inclin, p.Spin_sun_illumination, "Spin_sun_illumination"));
  add(member("Label_image_style", 4), "Azimuth",
      with_spin(p.Text_sun_azimuth, p.Spin_sun_azimuth, "Spin_sun_azimuth"));
  add(member("Label_image_style", 8), "Contrast", p.Text_sun_contrast);
  if (column != 0) column = 0, ++row;

  p.Text_datum =
      text_box(inner, "Text_datum", "WGS84", "Datum to be written into the ERMapper header file");
  p.Text_projection = text_box(inner, "Text_projection", "SUTM54",
                               "The zone number to be written into the ERMapper header file");
  add(member("Label_grid_stats", stat++), "Datum", p.Text_datum);
  add(member("Label_grid_stats", stat++), "Projection", p.Text_projection);
  p.Command_select_EPSG_code =
      button(inner, QStringLiteral("Command_select_EPSG_code"), "Set EPSG Code");
  p.Text_EPSG_code = text_box(inner, "Text_EPSG_code", "0",
                              "PCS code to be written into the GeoTIFF header file (0 for none)");
  grid->addWidget(p.Command_select_EPSG_code, row, 0);
  grid->addWidget(p.Text_EPSG_code, row, 1);
  p.Command_define_mapinfo =
      button(inner, QStringLiteral("Command_define_mapinfo"), "Define MapInfo Projection");
  grid->addWidget(p.Command_define_mapinfo, row, 2, 1, 2);
  ++row;
  p.Command_done_details = button(inner, QStringLiteral("Command_done_details"), "Done");
  grid->addWidget(p.Command_done_details, row, 3);
  inner->resize(inner->sizeHint());
}

void build_histogram_panel(HistogramPanel& p, QFrame* frame) {
  p.Frame_histo_left = new QFrame(frame);
  p.Frame_histo_left->setObjectName(QStringLiteral("Frame_histo_left"));
  QFrame* f = p.Frame_histo_left;
  auto* row = new QHBoxLayout(f);
  row->setContentsMargins(0, 0, 0, 0);
  p.Command_read_histogram[0] = button(f, member("Command_read_histogram", 0), "Read",
                                       "Click on this button to read a histogram file");
  p.Command_read_histogram[1] = button(f, member("Command_read_histogram", 1), "Save",
                                       "Click on this button to save a histogram file");
  p.Command_update_histogram[1] = button(f, member("Command_update_histogram", 1), "Update");
  p.Command_update_histogram[0] = button(f, member("Command_update_histogram", 0), "Reset");
  p.Text_grid_minimum =
      text_box(f, "Text_grid_minimum", "",
               "The smallest grid data value to include when calculating the data distribution");
  p.Text_grid_maximum =
      text_box(f, "Text_grid_maximum", "",
               "The largest grid data value to include when calculating the data distribution");
  p.Combo_histogram_distribution = new QComboBox(f);
  p.Combo_histogram_distribution->setObjectName(QStringLiteral("Combo_histogram_distribution"));
  for (const char* style : histogram_style_names)
    p.Combo_histogram_distribution->addItem(latin(style));
  p.Combo_histogram_distribution->setCurrentIndex(-1);
  p.Text_num_bins = text_box(
      f, "Text_num_bins", "256",
      "Enter the number of bins to use for displaying the histogram (between 32 and 4096)");
  p.Command_done_histogram = button(f, QStringLiteral("Command_done_histogram"), "Done");
  for (QPushButton* b : {p.Command_read_histogram[0], p.Command_read_histogram[1],
                         p.Command_update_histogram[1], p.Command_update_histogram[0]})
    row->addWidget(b);
  row->addWidget(label(f, member("Label_histogram", 0), "Min"));
  row->addWidget(p.Text_grid_minimum);
  row->addWidget(label(f, member("Label_histogram", 1), "Max"));
  row->addWidget(p.Text_grid_maximum);
  row->addWidget(label(f, member("Label_histogram", 2), "Style"));
  row->addWidget(p.Combo_histogram_distribution);
  row->addWidget(label(f, member("Label_histogram", 3), "Bins"));
  row->addWidget(p.Text_num_bins);
  row->addWidget(p.Command_done_histogram);
  f->resize(f->sizeHint());
}

}  // namespace qelgrid::viewer
