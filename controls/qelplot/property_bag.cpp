#include "qelplot/property_bag.h"

#include "qelplot/property_bag_values.h"

#include <cmath>
#include <limits>
#include <optional>

namespace qel {

using namespace qel::bag;

QVariantMap write_property_bag(const ChartEngine& engine, const SurfaceState& s,
                               const QFont& ambient_font) {
  const ChartProperties& p = engine.properties();
  const QString ambient = ambient_font.toString();
  QVariantMap bag;
  put(bag, "BackColor", static_cast<qint32>(p.BackColor), qint32{0xFFFFFF});
  put(bag, "ForeColor", static_cast<qint32>(s.ForeColor), static_cast<qint32>(0x80000012u));
  put(bag, "Enabled", s.Enabled, true);
  put(bag, "Font", s.Font.toString(), ambient);
  put(bag, "BackStyle", s.BackStyle, 1);
  put(bag, "BorderStyle", s.BorderStyle, 1);
  put(bag, "ChartType", p.ChartType, 1);
  put(bag, "DisplayLegend", p.DisplayLegend, false);
  put(bag, "DisplayAxes", p.DisplayAxes, true);
  put(bag, "DisplayBorder", p.DisplayBorder, true);
  put(bag, "ZoomEnabled", p.ZoomEnabled, true);
  put(bag, "AxisLabellingLocation", p.AxisLabellingLocation, 0);
  put(bag, "YAxisLabellingPosition", p.YAxisLabellingPosition, 2);
  put(bag, "XAxisLabellingPosition", p.XAxisLabellingPosition, 2);
  put(bag, "PlotPoints", p.PlotPoints, false);
  put(bag, "Title", p.Title, QString());
  put(bag, "TitleFont", engine.TitleFont().toString(), ambient);
  put_always(bag, "YAxisMin", p.YAxisMin);
  put_always(bag, "YAxisMax", p.YAxisMax);
  put(bag, "YTickInterval", p.YTickInterval, 1.0);
  put(bag, "YAxisType", p.YAxisType, 0);
  put(bag, "YAxisCutoff", p.YAxisCutoff, 1.0);
  put(bag, "YAxisLabel", p.YAxisLabel, QString());
  put_always(bag, "YAxisTopMargin", p.YAxisTopMargin);
  put_always(bag, "YAxisBottomMargin", p.YAxisBottomMargin);
  put_always(bag, "XAxisMin", p.XAxisMin);
  put_always(bag, "XAxisMax", p.XAxisMax);
  put(bag, "XTickInterval", p.XTickInterval, 1.0);
  put(bag, "XAxisType", p.XAxisType, 0);
  put(bag, "XAxisCutoff", p.XAxisCutoff, 1.0);
  put(bag, "XAxisLabel", p.XAxisLabel, QString());
  put_always(bag, "XAxisLeftMargin", p.XAxisLeftMargin);
  put_always(bag, "XAxisRightMargin", p.XAxisRightMargin);
  put_always(bag, "DataNull", p.DataNull);
  put_always(bag, "MarkerSize", p.MarkerSize);
  put_always(bag, "XBaseLog", p.XBaseLog);
  put_always(bag, "YBaseLog", p.YBaseLog);
  return bag;
}

bool read_property_bag(ChartEngine& engine, SurfaceState& s, const QVariantMap& bag,
                       const QFont& ambient_font, QString* error) {
  ChartProperties p = engine.properties();
  QFont title_font = engine.TitleFont();
  BagReader r(bag);
  qint32 back_colour = static_cast<qint32>(p.BackColor);
  qint32 fore_colour = static_cast<qint32>(s.ForeColor);
  r.read("BackColor", back_colour, qint32{0xFFFFFF}, as_long);
  r.read("ForeColor", fore_colour, static_cast<qint32>(0x80000012u), as_long);
  r.read("Enabled", s.Enabled, true, as_bool);
  r.read("Font", s.Font, ambient_font, as_font);
  r.read("BackStyle", s.BackStyle, 1, as_long);
  r.read("BorderStyle", s.BorderStyle, 1, as_long);
  r.read("ChartType", p.ChartType, 1, as_long);
  r.read("DisplayLegend", p.DisplayLegend, false, as_bool);
  r.read("DisplayAxes", p.DisplayAxes, true, as_bool);
  r.read("DisplayBorder", p.DisplayBorder, true, as_bool);
  r.read("ZoomEnabled", p.ZoomEnabled, true, as_bool);
  r.read("AxisLabellingLocation", p.AxisLabellingLocation, 0, as_long);
  r.read("YAxisLabellingPosition", p.YAxisLabellingPosition, 2, as_long);
  r.read("XAxisLabellingPosition", p.XAxisLabellingPosition, 2, as_long);
  r.read("PlotPoints", p.PlotPoints, false, as_bool);
  r.read("Title", p.Title, QString(), as_text);
  r.read("TitleFont", title_font, ambient_font, as_font);
  const bool title_font_loaded = r.error().isEmpty();
  r.read("YAxisMin", p.YAxisMin, chart::kAutoLimit, as_double);
  r.read("YAxisMax", p.YAxisMax, chart::kAutoLimit, as_double);
  r.read("YTickInterval", p.YTickInterval, 1.0, as_double);
  r.read("YAxisType", p.YAxisType, 0, as_long);
  r.read("YAxisCutoff", p.YAxisCutoff, 1.0, as_double);
  r.read("YAxisLabel", p.YAxisLabel, QString(), as_text);
  r.read("YAxisTopMargin", p.YAxisTopMargin, 0.0f, as_double);
  r.read("YAxisBottomMargin", p.YAxisBottomMargin, 0.0f, as_double);
  r.read("XAxisMin", p.XAxisMin, chart::kAutoLimit, as_double);
  r.read("XAxisMax", p.XAxisMax, chart::kAutoLimit, as_double);
  r.read("XTickInterval", p.XTickInterval, 1.0, as_double);
  r.read("XAxisType", p.XAxisType, 0, as_long);
  r.read("XAxisCutoff", p.XAxisCutoff, 1.0, as_double);
  r.read("XAxisLabel", p.XAxisLabel, QString(), as_text);
  r.read("XAxisLeftMargin", p.XAxisLeftMargin, 0.0f, as_double);
  r.read("XAxisRightMargin", p.XAxisRightMargin, 0.0f, as_double);
  r.read("DataNull", p.DataNull, -999.0, as_double);
  r.read("MarkerSize", p.MarkerSize, 35, as_long);
  r.read("XBaseLog", p.XBaseLog, 10.0, as_double);
  r.read("YBaseLog", p.YBaseLog, 10.0, as_double);
  p.BackColor = static_cast<quint32>(back_colour);
  s.ForeColor = static_cast<quint32>(fore_colour);
  // What was read before a failure stays loaded.
  engine.load_properties(p);
  if (title_font_loaded) engine.load_title_font(title_font);
  if (error) *error = r.error();
  return r.error().isEmpty();
}

}  // namespace qel
