#include "qelgrid/viewer/viewer_properties.h"

#include "qelplot/property_bag_values.h"

namespace qelgrid::viewer {

namespace bag = qel::bag;

namespace {

// A stored limit below this is taken as no limit.
constexpr int32_t kSmallestStoredMaxCells = 32;

template <class T>
void put_entry(PropertyBagEntries& entries, const char* key, const T& value,
               const T& save_default) {
  if (value != save_default) entries.append({QString::fromLatin1(key), QVariant::fromValue(value)});
}

}  // namespace

ViewerProperties::ViewerProperties(const QFont& initial_font) : stored_font_(initial_font) {}

void ViewerProperties::notify(std::string_view name) const {
  if (on_property_changed) on_property_changed(name);
}

void ViewerProperties::check_colour_map() {
  for (int32_t i = 0; i < colour_style_count; ++i) menu_.mnuColourMap[i] = i == values_.ColourMap;
}

void ViewerProperties::setMarkerSize(int32_t value) {
  if (value == values_.MarkerSize) return;
  values_.MarkerSize = value;
  notify("MarkerSize");
}

void ViewerProperties::setDrawWidth(int32_t value) {
  if (value == values_.DrawWidth) return;
  values_.DrawWidth = value;
  notify("DrawWidth");
}

void ViewerProperties::setMaxCells(int32_t value) {
  if (value == values_.MaxCells || value < 0) return;
  values_.MaxCells = value;
  notify("MaxCells");
  if (on_max_cells_changed) on_max_cells_changed();
}

void ViewerProperties::setHistogramEqualise(bool value) {
  if (value == values_.HistogramEqualise) return;
  values_.HistogramEqualise = value;
  menu_.menu_apply_histogram = value;
  notify("HistogramEqualise");
}

void ViewerProperties::setInvertColour(bool value) {
  if (value == values_.InvertColour) return;
  values_.InvertColour = value;
  menu_.menu_invert_colour = value;
  notify("InvertColour");
}

void ViewerProperties::setSunIlluminated(bool value) {
  if (value == values_.SunIlluminated) return;
  values_.SunIlluminated = value;
  menu_.menu_sun_illuminated = value;
  notify("SunIlluminated");
}

void ViewerProperties::setColourMap(ImageColourStyles value) {
  if (value == values_.ColourMap) return;
  values_.ColourMap = value;
  check_colour_map();
  notify("ImageColourStyle");
}

void ViewerProperties::menu_set_histogram_equalise(bool value) {
  values_.HistogramEqualise = value;
  menu_.menu_apply_histogram = value;
}

void ViewerProperties::menu_set_invert_colour(bool value) {
  values_.InvertColour = value;
  menu_.menu_invert_colour = value;
}

void ViewerProperties::menu_set_sun_illuminated(bool value) {
  values_.SunIlluminated = value;
  menu_.menu_sun_illuminated = value;
}

void ViewerProperties::menu_set_colour_map(ImageColourStyles value) {
  values_.ColourMap = value;
  check_colour_map();
}

void ViewerProperties::record_max_cells(int32_t value) {
  if (value == values_.MaxCells || value < 0) return;
  values_.MaxCells = value;
  notify("MaxCells");
}

void ViewerProperties::setOLEDragMode(int32_t) { notify("OLEDragMode"); }

void ViewerProperties::setFont(const QFont& value) {
  if (value.family() == stored_font_.family()) return;
  stored_font_ = value;
  notify("Font");
}

PropertyBagEntries ViewerProperties::write_bag_entries(const QFont& ambient_font) const {
  const StoredProperties defaults;
  PropertyBagEntries entries;
  put_entry(entries, "Font", stored_font_.toString(), ambient_font.toString());
  put_entry(entries, "MarkerSize", values_.MarkerSize, defaults.MarkerSize);
  put_entry(entries, "DrawWidth", values_.DrawWidth, defaults.DrawWidth);
  put_entry(entries, "MaxCells", values_.MaxCells, defaults.MaxCells);
  put_entry(entries, "HistogramEqualise", values_.HistogramEqualise, defaults.HistogramEqualise);
  put_entry(entries, "InvertColour", values_.InvertColour, defaults.InvertColour);
  put_entry(entries, "SunIlluminated", values_.SunIlluminated, defaults.SunIlluminated);
  put_entry(entries, "ImageColourStyle", static_cast<qint32>(values_.ColourMap),
            static_cast<qint32>(defaults.ColourMap));
  return entries;
}

QVariantMap ViewerProperties::write_bag(const QFont& ambient_font) const {
  QVariantMap map;
  for (const auto& [key, value] : write_bag_entries(ambient_font)) map.insert(key, value);
  return map;
}

bool ViewerProperties::read_bag(const QVariantMap& bag, const QFont& ambient_font, QString* error) {
  const StoredProperties defaults;
  StoredProperties v = values_;
  qint32 style = v.ColourMap;
  bag::BagReader r(bag);
  r.read("Font", stored_font_, ambient_font, bag::as_font);
  r.read("MarkerSize", v.MarkerSize, defaults.MarkerSize, bag::as_long);
  r.read("DrawWidth", v.DrawWidth, defaults.DrawWidth, bag::as_long);
  r.read("MaxCells", v.MaxCells, defaults.MaxCells, bag::as_long);
  r.read("HistogramEqualise", v.HistogramEqualise, defaults.HistogramEqualise, bag::as_bool);
  r.read("InvertColour", v.InvertColour, defaults.InvertColour, bag::as_bool);
  r.read("SunIlluminated", v.SunIlluminated, defaults.SunIlluminated, bag::as_bool);
  r.read("ImageColourStyle", style, static_cast<qint32>(defaults.ColourMap), bag::as_long);
  if (v.MaxCells < kSmallestStoredMaxCells) v.MaxCells = 0;
  v.ColourMap = static_cast<ImageColourStyles>(style);
  values_ = v;
  menu_.menu_apply_histogram = v.HistogramEqualise;
  menu_.menu_invert_colour = v.InvertColour;
  menu_.menu_sun_illuminated = v.SunIlluminated;
  check_colour_map();
  if (error) *error = r.error();
  return r.error().isEmpty();
}

}  // namespace qelgrid::viewer
