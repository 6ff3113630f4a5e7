// The grid viewer's stored properties with the checks of the popup-menu items that show
// them, their change notices and the container's property bag. Behaviour only: the
// control forwards its property lets here and turns the notices into signals.
#pragma once

#include "qelgrid/viewer/viewer_types.h"

#include <QFont>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace qelgrid::viewer {

struct StoredProperties {
  int32_t MarkerSize = 5;
  int32_t DrawWidth = 1;
  int32_t MaxCells = 0;
  bool HistogramEqualise = true;
  bool InvertColour = false;
  bool SunIlluminated = false;
  ImageColourStyles ColourMap = Rainbow;
};

// The checks of menu_apply_histogram, menu_invert_colour, menu_sun_illuminated and the
// five colour-style items mnuColourMap(0) to mnuColourMap(4).
struct MenuChecks {
  bool menu_apply_histogram = true;
  bool menu_invert_colour = false;
  bool menu_sun_illuminated = false;
  std::array<bool, colour_style_count> mnuColourMap{false, true, false, false, false};
};

// The bag's entries in the order they are written (the order they are read in too).
using PropertyBagEntries = QList<QPair<QString, QVariant>>;

class ViewerProperties {
 public:
  // Told the name of each property whose let stored a value, so that the container saves
  // its stored properties.
  std::function<void(std::string_view)> on_property_changed;
  // Told after MaxCells took a new value, for the control to read the grid again.
  std::function<void()> on_max_cells_changed;

  // The font the control had when it was made stands as the stored font until a bag or
  // a let gives another.
  explicit ViewerProperties(const QFont& initial_font = QFont());

  const StoredProperties& values() const { return values_; }
  const MenuChecks& menu_checks() const { return menu_; }
  const QFont& stored_font() const { return stored_font_; }

  // Each let of a new value stores it, reports it and sets its menu check; the current
  // value is no change at all. A negative MaxCells is ignored.
  void setMarkerSize(int32_t value);
  void setDrawWidth(int32_t value);
  void setMaxCells(int32_t value);
  void setHistogramEqualise(bool value);
  void setInvertColour(bool value);
  void setSunIlluminated(bool value);
  void setColourMap(ImageColourStyles value);
  // Keeps no value; the change is only reported.
  void setOLEDragMode(int32_t value);
  // Fonts compare by family name only: another size or weight is no change.
  void setFont(const QFont& value);

  // The popup menu's items and the colour-table strip set these values directly: the
  // menu check follows, no notice is sent.
  void menu_set_histogram_equalise(bool value);
  void menu_set_invert_colour(bool value);
  void menu_set_sun_illuminated(bool value);
  void menu_set_colour_map(ImageColourStyles value);
  // MaxCells as the details panel finds it after reading the grid at a new increment:
  // reported, the grid not read again.
  void record_max_cells(int32_t value);

  // Writes the keys "Font", "MarkerSize", "DrawWidth", "MaxCells", "HistogramEqualise",
  // "InvertColour", "SunIlluminated", "ImageColourStyle" in that order, leaving out each
  // value equal to its default (the font's default is the container's ambient font).
  PropertyBagEntries write_bag_entries(const QFont& ambient_font) const;
  QVariantMap write_bag(const QFont& ambient_font) const;

  // Reads the keys in their order, a missing key as its default, without notices; a
  // stored MaxCells below 32 becomes 0, and the menu checks follow the values read. A
  // value that cannot be converted stops the reading there with false and an error
  // naming the key: the keys before it keep their read values.
  bool read_bag(const QVariantMap& bag, const QFont& ambient_font, QString* error = nullptr);

 private:
  void notify(std::string_view name) const;
  void check_colour_map();

  StoredProperties values_;
  MenuChecks menu_;
  QFont stored_font_;
};

}  // namespace qelgrid::viewer
