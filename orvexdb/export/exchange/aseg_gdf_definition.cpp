#include "export/exchange/aseg_gdf_definition.h"

#include "export/exchange/exchange_formats.h"
#include "export/exchange/column_text_files.h"
#include "export/output_numbers.h"

#include "db/readings/survey_types.h"
#include "processing/processing_state.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

namespace orvex::output {

namespace {

// What the definition says of a column beyond its format.
struct GdfFieldName {
  std::string name;       // the field's name in the definition
  std::string long_name;  // its NAME=
  bool has_null = true;   // numeric fields name the missing value
  std::string unit;       // its UNIT=; empty for a field without one
};

// The units a field's values are in.
enum class Unit { None, Metre, Millivolt, Ampere, OhmMetre, Chargeability, Percent };

struct FixedName {
  std::string_view column, field, long_name;
  bool has_null = true;
  Unit unit = Unit::None;
};

constexpr Unit kM = Unit::Metre;

// Columns named the same in every variant.
constexpr FixedName kFixedNames[] = {
    {"C1X", "C1X", "Current Electrode #1 X Coordinate", true, kM},
    {"C1Y", "C1Y", "Current Electrode #1 Y Coordinate", true, kM},
    {"C2X", "C2X", "Current Electrode #2 X Coordinate", true, kM},
    {"C2Y", "C2Y", "Current Electrode #2 Coordinate", true, kM},
    {"P1X", "P1X", "Potential Electrode #1 X Coordinate", true, kM},
    {"P1Y", "P1Y", "Potential Electrode #1 Y Coordinate", true, kM},
    {"P2X", "P2X", "Potential Electrode #2 X Coordinate", true, kM},
    {"P2Y", "P2Y", "Potential Electrode #2 Y Coordinate", true, kM},
    {"C1", "C1", "Current Electrode #1", true, kM},
    {"C2", "C2", "Current Electrode #2", true, kM},
    {"P1", "P1", "Potential Electrode #1", true, kM},
    {"P2", "P2", "Potential Electrode #2", true, kM},
    {"TxLine", "C1_Line", "Current Electrode#1 Line Number", false},
    {"Tx2Line", "C2_Line", "Current Electrode#2 Line Number", false},
    {"RxLine", "P1_Line", "Potential Electrode#1 Line Number", false},
    {"Rx2Line", "P2_Line", "Potential Electrode#2 Line Number", false},
    {"TxLineNumber", "C1_Line", "Current Electrode#1 Line Number"},
    {"Tx2LineNumber", "C2_Line", "Current Electrode#2 Line Number"},
    {"RxLineNumber", "P1_Line", "Potential Electrode#1 Line Number"},
    {"Rx2LineNumber", "P2_Line", "Potential Electrode#2 Line Number"},
    {"MapC1X", "MapC1X", "Current Electrode #1 Map X Coordinate", true, kM},
    {"MapC1Y", "MapC1Y", "Current Electrode #1 Map Y Coordinate", true, kM},
    {"MapC2X", "MapC2X", "Current Electrode #2 Map X Coordinate", true, kM},
    {"MapC2Y", "MapC2Y", "Current Electrode #2 Map Y Coordinate", true, kM},
    {"MapP1X", "MapP1X", "Potential Electrode #1 Map X Coordinate", true, kM},
    {"MapP1Y", "MapP1Y", "Potential Electrode #1 Map Y Coordinate", true, kM},
    {"Component", "Component", "Component", false},
    {"Line", "Line", "Line Number"},
    {"Station", "Station", "Station", true, kM},
    {"RxDipole", "RxDipole", "Potential Dipole Length", true, kM},
    {"PlotPoint", "PlotPoint", "PlotPoint", true, kM},
    {"NLevel", "NLevel", "NLevel"},
    {"MapPlotPointX", "PlotPointX", "PlotPoint X coord", true, kM},
    {"MapPlotPointY", "PlotPointY", "PlotPoint Y coord", true, kM},
    {"SP", "SP", "Self Potential", true, Unit::Millivolt},
    {"I", "TxI", "Transmitter Current", true, Unit::Ampere},
    {"Vp", "Vp", "Primary Voltage", true, Unit::Millivolt},
    {"Res", "AppRes", "Apparent Resistivity", true, Unit::OhmMetre},
    {"Mx", "Mx", "Chargeability", true, Unit::Chargeability},
    {"AppResModel", "AppResModel", "App Res Model", true, Unit::OhmMetre},
    {"IPModel", "IPModel", "IP Model", true, Unit::Chargeability},
    {"AppResDiff", "AppResDiff", "App Res Difference", true, Unit::OhmMetre},
    {"IPDiff", "IPDiff", "IP Difference", true, Unit::Chargeability},
    {"AppResError", "AppResError", "App Res Error", true, Unit::Percent},
    {"IPError", "IPError", "IP Error", true, Unit::Percent},
    {"AppResZ", "AppResZ", "App Res Z-score"},
    {"IPZ", "IPZ", "IP Z-score"},
    {"CRx", "CRx", "Contact Resistance"},
    {"SD", "SD", "Standard Deviation"},
    {"NumStack", "NumStack", "Number of stacks"},
    {"TRat", "TRat", "Telluric amplitude/Primary"},
    {"TAmp", "TAmp", "Telluric amplitude"},
    {"RDecay", "RDecay", "Decay Rate"},
    {"ADecay", "ADecay", "Decay Area"},
    {"Tau", "Tau", "Tau"},
    {"ReadingDate", "ReadingDate", "Reading Date", false},
    {"ReadingTime", "ReadingTime", "Reading Time", false},
    {"UseData", "UseData", "Data Valid Flag", false},
    {"UseRes", "UseRes", "Resitivity Valid Flag", false},
    {"UseIP", "UseIP", "IP Valid Flag", false},
};

// The number after the prefix when the name is the prefix and digits ("IP12" gives 12).
std::optional<int32_t> numbered(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return std::nullopt;
  int32_t n = 0;
  for (const char c : name.substr(prefix.size())) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Chargeabilities are mV/V in time domain; frequency-domain readings carry their phase
// (mrad) in the same fields.
std::string unit_text(Unit unit, const ColumnVariant& variant) {
  switch (unit) {
    case Unit::None:
      return {};
    case Unit::Metre:
      return "m";
    case Unit::Millivolt:
      return "mV";
    case Unit::Ampere:
      return "A";
    case Unit::OhmMetre:
      return "ohm.m";
    case Unit::Chargeability:
      return variant.data_type == db::DataType::FrequencyDomain ? "mrad" : "mV/V";
    case Unit::Percent:
      return "%";
  }
  return {};
}

GdfFieldName field_name(const ExchangeColumn& column, const ColumnVariant& variant) {
  const std::string& c = column.name;
  // The elevations are named apart in map and local coordinates.
  if (c.size() == 3 && c[2] == 'Z' && (c[0] == 'C' || c[0] == 'P')) {
    const std::string electrode =
        std::string(c[0] == 'C' ? "Current Electrode" : "Potential Electrode") +
        (variant.map ? " #" : "#") + c[1];
    return {c, electrode + " Elevation", true, "m"};
  }
  for (const FixedName& f : kFixedNames)
    if (f.column == c)
      return {std::string(f.field), std::string(f.long_name), f.has_null,
              unit_text(f.unit, variant)};
  // The window values are chargeabilities, or secondary voltages when so output.
  if (const auto n = numbered(c, "IP"))
    return {c, "Decay Value " + std::to_string(*n), true, variant.secondary ? "mV" : "mV/V"};
  if (const auto n = numbered(c, "AppRho"))
    return {c, "Apparent Resistivity " + std::to_string(*n), true, "ohm.m"};
  if (const auto n = numbered(c, "Real")) return {c, "Real Part " + std::to_string(*n), true, {}};
  if (const auto n = numbered(c, "Imag"))
    return {c, "Imaginary Part " + std::to_string(*n), true, {}};
  return {c, c, true, {}};
}

// The ASEG format of the cell: Aw for a text, Iw for a whole number, Fw.d for a fixed
// point and Ew.d for an exponent pattern, w the cell's width and d its decimals.
std::string field_format(const ExchangeColumn& column) {
  const std::string w = std::to_string(column.width);
  const std::string& p = column.pattern;
  if (p.empty()) return "A" + w;
  const std::size_t point = p.find('.');
  if (point == std::string::npos) return "I" + w;
  std::size_t decimals = 0;
  while (point + 1 + decimals < p.size() && p[point + 1 + decimals] == '0') ++decimals;
  const bool exponent = p.find_first_of("Ee") != std::string::npos;
  return (exponent ? "E" : "F") + w + "." + std::to_string(decimals);
}

}  // namespace

std::string gdf_field_text(const ExchangeColumn& column, const ColumnVariant& variant,
                           const std::vector<float>& window_widths) {
  const GdfFieldName n = field_name(column, variant);
  std::string text = " ST=RECD,RT=; " + n.name + ": " + field_format(column) + ": ";
  if (!n.unit.empty()) text += "UNIT=" + n.unit + ", ";
  text += "NAME=" + n.long_name;
  if (n.has_null) text += ", NULL=-99999";
  if (const auto window = numbered(column.name, "IP")) {
    const auto i = static_cast<std::size_t>(*window);
    const float width = i >= 1 && i <= window_widths.size() ? window_widths[i - 1] : 0.0f;
    text += ", Width " + number_text(width, "0.0");
  }
  return text;
}

std::vector<std::string> gdf_definition_lines(const ExchangeColumnList& columns,
                                              const ColumnVariant& variant,
                                              const std::vector<float>& window_widths) {
  std::vector<std::string> lines{"DEFN   ST=RECD,RT=COMM;RT:A4;COMMENTS:A76"};
  int32_t n = 0;
  for (const ExchangeColumn& c : columns)
    lines.push_back("DEFN " + std::to_string(++n) + gdf_field_text(c, variant, window_widths));
  // The record's definition ends as the format has it, so readers know no field follows.
  lines.push_back("DEFN " + std::to_string(++n) + " ST=RECD,RT=; END DEFN");
  return lines;
}

void output_dfn_file_header(OutputFile& luf, const ExchangeLine& line, int32_t& NumGDFCols) {
  const ColumnVariant variant = column_variant(line);
  const ExchangeColumnList columns = exchange_columns(variant);
  const std::vector<float>& widths = processing::current_window_set().Widths;
  for (const std::string& l : gdf_definition_lines(columns, variant, widths)) luf.write_line(l);
  NumGDFCols = static_cast<int32_t>(columns.size());
}

void write_gdf_definition(OutputFile& file, const ExchangeLine& line) {
  int32_t fields = 0;
  output_dfn_file_header(file, line, fields);
}

// ---- The record of the format ----------------------------------------------------------

namespace {
const ExchangeFormat kAsegGdfExchange{.all_lines_ending = "_all.dat",
                                      .asks_all_lines_name = false,
                                      .null_text = kNumberNullText,
                                      .definition_file = true,
                                      .write_line = write_column_text_line,
                                      .count_line = count_column_text_line,
                                      .write_definition = write_gdf_definition};
}  // namespace

extern const OutputWriter aseg_gdf_writer{
    .code = OutputFormatCode::AsegGdf,
    .name = "ASEG GDF",
    .filter = kDataFilesFilter,
    .extension = "dat",
    .options = {OutputOption::LineEntry, OutputOption::SpecificArrayType,
                OutputOption::SwapElectrodes},
    .write = write_exchange_format,
    .refused_arrays_name = "ASEG-GDF",
    .exchange = &kAsegGdfExchange};

}  // namespace orvex::output
