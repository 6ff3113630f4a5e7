// The ASEG GDF definition file: its fields in the variants the format description lists,
// the agreement of the definition with the data records in every variant, and whole
// exports read back through their own definition files by a reader of the ASEG format
// written here.
#include "exchange_test_support.h"
#include "press_options_test_support.h"

#include "export/exchange/aseg_gdf_definition.h"
#include "export/exchange/column_list.h"
#include "export/output_dispatch.h"

#include "base/plain_numbers.h"
#include "base/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

using namespace exchange_testing;
using Code = OutputFormatCode;

// An ASEG GDF line of three windows in the local grid, no elevations, time domain,
// readings not averaged.
ColumnVariant gdf_variant(const std::function<void(ColumnVariant&)>& change = nullptr) {
  ColumnVariant v;
  v.format_code = code_number(Code::AsegGdf);
  v.survey_type = 1;
  v.data_type = 1;
  v.null_text = kNumberNullText;
  v.window_count = 2;
  if (change) change(v);
  return v;
}

std::vector<std::string> gdf_lines(const ColumnVariant& v,
                                   const std::vector<float>& widths = {20, 40}) {
  return gdf_definition_lines(exchange_columns(v), v, widths);
}

// A field of a definition file as the ASEG format describes it: "DEFN n ST=RECD,RT=;
// NAME: Fw.d: [UNIT=unit, ]NAME=long name[, NULL=value]...", the record's last line
// "DEFN n ST=RECD,RT=; END DEFN".
struct GdfReadField {
  int number = 0;
  std::string name, format;
  int width = 0;
  std::string long_name, unit;
  std::optional<double> null_value;
};

// The fields of a definition; a definition without its END DEFN line, or with lines
// after it, fails the test.
std::vector<GdfReadField> parse_gdf_definition(const std::vector<std::string>& lines) {
  std::vector<GdfReadField> fields;
  bool ended = false;
  for (const std::string& l : lines) {
    EXPECT_EQ(l.rfind("DEFN ", 0), 0u) << l;
    EXPECT_FALSE(ended) << "after END DEFN: " << l;
    if (l.find("RT=COMM") != std::string::npos) continue;
    GdfReadField f;
    std::istringstream head(l.substr(5));
    head >> f.number;
    const std::size_t semi = l.find("; ");
    if (l.substr(semi + 2) == "END DEFN") {
      EXPECT_EQ(f.number, static_cast<int>(fields.size()) + 1) << l;
      ended = true;
      continue;
    }
    std::vector<std::string> parts;
    std::istringstream rest(l.substr(semi + 2));
    for (std::string p; std::getline(rest, p, ':');) parts.push_back(p);
    EXPECT_GE(parts.size(), 3u) << l;
    if (parts.size() < 3) continue;
    f.name = parts[0];
    f.format = parts[1].substr(1);
    // Aw, Iw, Fw.d, Ew.d: the width follows the letter.
    const std::size_t point = f.format.find('.');
    f.width = static_cast<int>(
        kestrine::base::read_plain_number(f.format.substr(1, point - 1)).value_or(0));
    std::istringstream attributes(parts[2]);
    for (std::string a; std::getline(attributes, a, ',');) {
      const std::string t(kestrine::base::trim_blanks(a));
      if (t.rfind("NAME=", 0) == 0) f.long_name = t.substr(5);
      if (t.rfind("UNIT=", 0) == 0) f.unit = t.substr(5);
      if (t.rfind("NULL=", 0) == 0) f.null_value = kestrine::base::read_plain_number(t.substr(5));
    }
    fields.push_back(f);
  }
  EXPECT_TRUE(ended) << "no END DEFN";
  return fields;
}

// The records cut by the fields' widths: each field's text, trimmed, by name.
std::vector<std::map<std::string, std::string>> parse_gdf_records(
    const std::vector<GdfReadField>& fields, const std::vector<std::string>& lines) {
  std::vector<std::map<std::string, std::string>> records;
  for (const std::string& l : lines) {
    std::map<std::string, std::string> r;
    std::size_t at = 0;
    for (const GdfReadField& f : fields) {
      r[f.name] =
          std::string(kestrine::base::trim_blanks(l.substr(at, static_cast<std::size_t>(f.width))));
      at += static_cast<std::size_t>(f.width);
    }
    EXPECT_EQ(at, l.size()) << l;
    records.push_back(r);
  }
  return records;
}

// ---- The fields of the variants ------------------------------------------------------

TEST(ExchangeGdfDefinition, TheFieldsOfALocalTimeDomainLine) {
  const std::vector<std::string> lines = gdf_lines(gdf_variant());
  const std::vector<std::string> expected = {
      "DEFN   ST=RECD,RT=COMM;RT:A4;COMMENTS:A76",
      "DEFN 1 ST=RECD,RT=; C1: F10.2: UNIT=m, NAME=Current Electrode #1, NULL=-99999",
      "DEFN 2 ST=RECD,RT=; C2: F11.2: UNIT=m, NAME=Current Electrode #2, NULL=-99999",
      "DEFN 3 ST=RECD,RT=; P1: F11.2: UNIT=m, NAME=Potential Electrode #1, NULL=-99999",
      "DEFN 4 ST=RECD,RT=; P2: F11.2: UNIT=m, NAME=Potential Electrode #2, NULL=-99999",
      "DEFN 5 ST=RECD,RT=; C1_Line: A11: NAME=Current Electrode#1 Line Number",
      "DEFN 6 ST=RECD,RT=; C2_Line: A11: NAME=Current Electrode#2 Line Number",
      "DEFN 7 ST=RECD,RT=; P1_Line: A11: NAME=Potential Electrode#1 Line Number",
      "DEFN 8 ST=RECD,RT=; P2_Line: A11: NAME=Potential Electrode#2 Line Number",
      "DEFN 9 ST=RECD,RT=; RxDipole: F11.2: UNIT=m, NAME=Potential Dipole Length, NULL=-99999",
      "DEFN 10 ST=RECD,RT=; PlotPoint: F11.2: UNIT=m, NAME=PlotPoint, NULL=-99999",
      "DEFN 11 ST=RECD,RT=; NLevel: F11.1: NAME=NLevel, NULL=-99999",
      "DEFN 12 ST=RECD,RT=; SP: F11.3: UNIT=mV, NAME=Self Potential, NULL=-99999",
      "DEFN 13 ST=RECD,RT=; TxI: E11.5: UNIT=A, NAME=Transmitter Current, NULL=-99999",
      "DEFN 14 ST=RECD,RT=; Vp: F13.4: UNIT=mV, NAME=Primary Voltage, NULL=-99999",
      "DEFN 15 ST=RECD,RT=; AppRes: F11.2: UNIT=ohm.m, NAME=Apparent Resistivity, NULL=-99999",
      "DEFN 16 ST=RECD,RT=; Mx: F11.2: UNIT=mV/V, NAME=Chargeability, NULL=-99999",
      "DEFN 17 ST=RECD,RT=; SD: F11.4: NAME=Standard Deviation, NULL=-99999",
      "DEFN 18 ST=RECD,RT=; NumStack: I9: NAME=Number of stacks, NULL=-99999",
      "DEFN 19 ST=RECD,RT=; UseData: I8: NAME=Data Valid Flag",
      "DEFN 20 ST=RECD,RT=; UseRes: I8: NAME=Resitivity Valid Flag",
      "DEFN 21 ST=RECD,RT=; UseIP: I8: NAME=IP Valid Flag",
      "DEFN 22 ST=RECD,RT=; IP1: F12.5: UNIT=mV/V, NAME=Decay Value 1, NULL=-99999, Width 20.0",
      "DEFN 23 ST=RECD,RT=; IP2: F12.5: UNIT=mV/V, NAME=Decay Value 2, NULL=-99999, Width 40.0",
      "DEFN 24 ST=RECD,RT=; END DEFN",
  };
  EXPECT_EQ(lines, expected);
}

TEST(ExchangeGdfDefinition, MapCoordinatesWithElevationsAndInversionResults) {
  const std::vector<std::string> lines =
      gdf_lines(gdf_variant([](ColumnVariant& v) { v.map = v.elevations = v.inversion = true; }));
  const std::vector<std::string> expected = {
      "DEFN   ST=RECD,RT=COMM;RT:A4;COMMENTS:A76",
      "DEFN 1 ST=RECD,RT=; C1X: F10.2: UNIT=m, NAME=Current Electrode #1 X Coordinate, NULL=-99999",
      "DEFN 2 ST=RECD,RT=; C1Y: F11.2: UNIT=m, NAME=Current Electrode #1 Y Coordinate, NULL=-99999",
      "DEFN 3 ST=RECD,RT=; C1Z: F11.2: UNIT=m, NAME=Current Electrode #1 Elevation, NULL=-99999",
      "DEFN 4 ST=RECD,RT=; C2X: F11.2: UNIT=m, NAME=Current Electrode #2 X Coordinate, NULL=-99999",
      "DEFN 5 ST=RECD,RT=; C2Y: F11.2: UNIT=m, NAME=Current Electrode #2 Coordinate, NULL=-99999",
      "DEFN 6 ST=RECD,RT=; C2Z: F11.2: UNIT=m, NAME=Current Electrode #2 Elevation, NULL=-99999",
      "DEFN 7 ST=RECD,RT=; P1X: F11.2: UNIT=m, NAME=Potential Electrode #1 X Coordinate, "
      "NULL=-99999",
      "DEFN 8 ST=RECD,RT=; P1Y: F11.2: UNIT=m, NAME=Potential Electrode #1 Y Coordinate, "
      "NULL=-99999",
      "DEFN 9 ST=RECD,RT=; P1Z: F11.2: UNIT=m, NAME=Potential Electrode #1 Elevation, NULL=-99999",
      "DEFN 10 ST=RECD,RT=; P2X: F11.2: UNIT=m, NAME=Potential Electrode #2 X Coordinate, "
      "NULL=-99999",
      "DEFN 11 ST=RECD,RT=; P2Y: F11.2: UNIT=m, NAME=Potential Electrode #2 Y Coordinate, "
      "NULL=-99999",
      "DEFN 12 ST=RECD,RT=; P2Z: F11.2: UNIT=m, NAME=Potential Electrode #2 Elevation, NULL=-99999",
      "DEFN 13 ST=RECD,RT=; C1_Line: A11: NAME=Current Electrode#1 Line Number",
      "DEFN 14 ST=RECD,RT=; C2_Line: A11: NAME=Current Electrode#2 Line Number",
      "DEFN 15 ST=RECD,RT=; P1_Line: A11: NAME=Potential Electrode#1 Line Number",
      "DEFN 16 ST=RECD,RT=; P2_Line: A11: NAME=Potential Electrode#2 Line Number",
      "DEFN 17 ST=RECD,RT=; C1: F10.2: UNIT=m, NAME=Current Electrode #1, NULL=-99999",
      "DEFN 18 ST=RECD,RT=; C2: F11.2: UNIT=m, NAME=Current Electrode #2, NULL=-99999",
      "DEFN 19 ST=RECD,RT=; P1: F11.2: UNIT=m, NAME=Potential Electrode #1, NULL=-99999",
      "DEFN 20 ST=RECD,RT=; P2: F11.2: UNIT=m, NAME=Potential Electrode #2, NULL=-99999",
      "DEFN 21 ST=RECD,RT=; RxDipole: F11.2: UNIT=m, NAME=Potential Dipole Length, NULL=-99999",
      "DEFN 22 ST=RECD,RT=; PlotPoint: F11.2: UNIT=m, NAME=PlotPoint, NULL=-99999",
      "DEFN 23 ST=RECD,RT=; NLevel: F11.1: NAME=NLevel, NULL=-99999",
      "DEFN 24 ST=RECD,RT=; PlotPointX: F11.2: UNIT=m, NAME=PlotPoint X coord, NULL=-99999",
      "DEFN 25 ST=RECD,RT=; PlotPointY: F11.2: UNIT=m, NAME=PlotPoint Y coord, NULL=-99999",
      "DEFN 26 ST=RECD,RT=; TxI: E11.5: UNIT=A, NAME=Transmitter Current, NULL=-99999",
      "DEFN 27 ST=RECD,RT=; Vp: F13.4: UNIT=mV, NAME=Primary Voltage, NULL=-99999",
      "DEFN 28 ST=RECD,RT=; AppRes: F11.2: UNIT=ohm.m, NAME=Apparent Resistivity, NULL=-99999",
      "DEFN 29 ST=RECD,RT=; Mx: F11.2: UNIT=mV/V, NAME=Chargeability, NULL=-99999",
      // The eight result cells, each under its own name and in its own format.
      "DEFN 30 ST=RECD,RT=; AppResModel: F11.2: UNIT=ohm.m, NAME=App Res Model, NULL=-99999",
      "DEFN 31 ST=RECD,RT=; IPModel: F11.2: UNIT=mV/V, NAME=IP Model, NULL=-99999",
      "DEFN 32 ST=RECD,RT=; AppResDiff: F11.2: UNIT=ohm.m, NAME=App Res Difference, NULL=-99999",
      "DEFN 33 ST=RECD,RT=; IPDiff: F11.2: UNIT=mV/V, NAME=IP Difference, NULL=-99999",
      "DEFN 34 ST=RECD,RT=; AppResError: F11.1: UNIT=%, NAME=App Res Error, NULL=-99999",
      "DEFN 35 ST=RECD,RT=; IPError: F11.1: UNIT=%, NAME=IP Error, NULL=-99999",
      "DEFN 36 ST=RECD,RT=; AppResZ: F11.4: NAME=App Res Z-score, NULL=-99999",
      "DEFN 37 ST=RECD,RT=; IPZ: F11.3: NAME=IP Z-score, NULL=-99999",
      "DEFN 38 ST=RECD,RT=; END DEFN",
  };
  EXPECT_EQ(lines, expected);
}

struct GdfVariantCase {
  const char* name;
  std::function<void(ColumnVariant&)> change;
  std::vector<std::string> present, absent;
  std::string last;
};

class ExchangeGdfVariants : public ::testing::TestWithParam<GdfVariantCase> {};

TEST_P(ExchangeGdfVariants, FieldsOfTheVariant) {
  const GdfVariantCase& c = GetParam();
  const ColumnVariant v = gdf_variant(c.change);
  const std::vector<GdfReadField> fields = parse_gdf_definition(gdf_lines(v));
  std::vector<std::string> names;
  for (const GdfReadField& f : fields) names.push_back(f.name);
  auto has = [&](const std::string& n) {
    return std::find(names.begin(), names.end(), n) != names.end();
  };
  for (const std::string& n : c.present) EXPECT_TRUE(has(n)) << n;
  for (const std::string& n : c.absent) EXPECT_FALSE(has(n)) << n;
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.back(), c.last);
  for (std::size_t k = 0; k < fields.size(); ++k)
    EXPECT_EQ(fields[k].number, static_cast<int>(k) + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, ExchangeGdfVariants,
    ::testing::Values(
        GdfVariantCase{"Results",
                       [](ColumnVariant& v) { v.inversion = true; },
                       {"AppResModel", "AppResDiff", "IPDiff", "IPZ"},
                       {"SP", "CRx", "SD", "NumStack", "UseData", "IP1"},
                       "IPZ"},
        GdfVariantCase{"FrequencyDomain",
                       [](ColumnVariant& v) {
                         v.data_type = 2;
                         v.has_crx = true;
                       },
                       {"SP", "CRx", "SD"},
                       {"UseData", "IP1"},
                       "NumStack"},
        GdfVariantCase{"FrequencyDomainWithoutContactResistance",
                       [](ColumnVariant& v) {
                         v.data_type = 2;
                         v.has_crx = false;
                       },
                       {"SD"},
                       {"CRx"},
                       "NumStack"},
        GdfVariantCase{"Averaged",
                       [](ColumnVariant& v) { v.average = true; },
                       {"NumStack", "IP2"},
                       {"UseData", "UseRes", "UseIP"},
                       "IP2"},
        GdfVariantCase{
            "NoWindows", [](ColumnVariant& v) { v.window_count = 0; }, {"UseIP"}, {"IP1"}, "UseIP"},
        GdfVariantCase{"EmCorrectedWithContactResistance",
                       [](ColumnVariant& v) {
                         v.emc = true;
                         v.has_crx = true;
                       },
                       {"CRx", "TRat", "TAmp", "RDecay", "ADecay", "Tau"},
                       {},
                       "IP2"},
        GdfVariantCase{"LocalElevations",
                       [](ColumnVariant& v) { v.elevations = true; },
                       {"C1Z", "P2Z", "C1_Line"},
                       {"C1X"},
                       "IP2"},
        // CSEM lines in map coordinates carry no SP, Vp, resistivity or Mx cells.
        GdfVariantCase{"CsemSpectraInMapCoordinates",
                       [](ColumnVariant& v) {
                         v.survey_type = 10;
                         v.data_type = 2;
                         v.map = true;
                         v.window_count = 3;
                       },
                       {"C1X", "Component", "TxI", "AppRho1", "Real2", "Imag2"},
                       {"SP", "Vp", "AppRes", "Mx", "C1_Line"},
                       "Imag2"}),
    [](const ::testing::TestParamInfo<GdfVariantCase>& p) { return std::string(p.param.name); });

// In every variant the writer builds, the definition's widths add up to the data
// record's length and each field cuts out the cell of its own column.
TEST(ExchangeGdfDefinition, TheDefinitionAgreesWithTheRecordsInEveryVariant) {
  LineEntry e;
  e.window_table = WindowTable(4);
  e.TxLine = "2000E", e.RxLine = "2000E", e.Tx2Line = "2100E", e.Rx2Line = "2200E";
  e.C1 = 1, e.C2 = 2, e.P1 = 3, e.P2 = 4;
  e.C1X = 11, e.C2X = 12, e.P1X = 13, e.P2X = 14, e.C1Y = 21, e.C2Y = 22, e.P1Y = 23, e.P2Y = 24;
  e.PrimaryVoltage = 55.5, e.FormedResistivity = 66.25, e.Mx = 7.5, e.UseReading = -1;
  for (int32_t type : {1, 2, 3, 5, 7, 8, 10, 11})
    for (int32_t data : {1, 2})
      for (int32_t flags = 0; flags < 64; ++flags) {
        ColumnVariant v = gdf_variant();
        v.survey_type = type;
        v.data_type = data;
        v.map = flags & 1;
        v.elevations = flags & 2;
        v.inversion = flags & 4;
        v.average = flags & 8;
        v.has_crx = v.emc = flags & 16;
        v.east_west = flags & 32;
        v.window_count = 4;
        const ExchangeColumnList columns = exchange_columns(v);
        const std::vector<GdfReadField> fields =
            parse_gdf_definition(gdf_definition_lines(columns, v, {10, 20, 30, 40}));
        const std::string record = data_line(columns, e);
        ASSERT_EQ(fields.size(), columns.size()) << type << " " << data << " " << flags;
        std::size_t at = 0;
        for (std::size_t k = 0; k < fields.size(); ++k) {
          const std::string cell = columns[k].cell(e);
          ASSERT_EQ(record.substr(at, static_cast<std::size_t>(fields[k].width)), cell)
              << fields[k].name << " in " << type << " " << data << " " << flags;
          at += static_cast<std::size_t>(fields[k].width);
        }
        ASSERT_EQ(at, record.size()) << type << " " << data << " " << flags;
        // Numeric fields name their missing value, texts and flags none.
        for (const GdfReadField& f : fields)
          EXPECT_EQ(f.null_value.has_value(), f.format[0] != 'A' && f.name.rfind("Use", 0) != 0)
              << f.name;
      }
}

// ---- Whole exports read back ---------------------------------------------------------

class ExchangeGdfFilesTest : public ExchangeTest {
 protected:
  OutputStatus export_gdf(const std::optional<std::pair<std::string, std::string>>& pair) {
    test_options().format_code = code_number(Code::AsegGdf);
    return run_exchange_export(request_for(pair),
                               keeping_line_entries(exchange_writer_table(), last_line_));
  }
  // The entries of the last line written, in their order.
  std::vector<LineEntry> line_entries_in_order() const { return last_line_; }

 private:
  std::vector<LineEntry> last_line_;
};

TEST_F(ExchangeGdfFilesTest, ALineNotAveragedReadsBackWithItsFlags) {
  reading("100N", "100N", 0);
  reading("100N", "100N", 100, {{"UseRes", Value(false)}, {"SD", Value(-9999.0)}});
  test_options().use_elevations = 0;
  test_options().output_average = 0;
  prompt_->queue_input("gdf.dat");
  ASSERT_EQ(export_gdf(std::make_pair("100N", "100N")), OutputStatus::Written);
  const std::vector<GdfReadField> fields = parse_gdf_definition(file_lines(out / "gdf.dfn"));
  const auto records = parse_gdf_records(fields, file_lines(out / "gdf.dat"));
  const std::vector<LineEntry> e = line_entries_in_order();
  ASSERT_EQ(records.size(), 2u);
  ASSERT_EQ(e.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    const auto& r = records[k];
    EXPECT_EQ(number_in_file(r.at("C1")), e[k].C1);
    EXPECT_EQ(number_in_file(r.at("P2")), e[k].P2);
    EXPECT_EQ(r.at("C1_Line"), "100N");
    EXPECT_EQ(number_in_file(r.at("TxI")), 1);
    EXPECT_EQ(number_in_file(r.at("Vp")), 100);
    EXPECT_NEAR(number_in_file(r.at("Mx")), e[k].Mx, 0.005);
    EXPECT_EQ(number_in_file(r.at("UseData")), e[k].UseReading != 0 ? 1 : 0);
    EXPECT_EQ(number_in_file(r.at("UseRes")), e[k].UseRes != 0 ? 1 : 0);
    EXPECT_NEAR(number_in_file(r.at("IP3")), e[k].window_table(3, 1), 5e-6);
  }
  EXPECT_EQ(records[0].at("UseRes"), "1");
  EXPECT_EQ(records[1].at("UseRes"), "0");
  // A missing value reads as the definition's null.
  EXPECT_EQ(number_in_file(records[1].at("SD")), *fields[16].null_value);
  EXPECT_EQ(fields[16].name, "SD");
}

TEST_F(ExchangeGdfFilesTest, InversionResultsInMapCoordinatesReadBackUnderTheirOwnNames) {
  reading("100N", "100N", 0,
          {{"Mx", Value(8.0)},
           {"ApparentResistivityModel", Value(110.0)},
           {"MxModel", Value(10.0)},
           {"ApparentResistivityError", Value(5.0)},
           {"MxError", Value(1.0)}});
  test_options().output_inversion_results = 1;
  test_options().coordinate_mode = 1;
  prompt_->queue_input("inv.dat");
  ASSERT_EQ(export_gdf(std::make_pair("100N", "100N")), OutputStatus::Written);
  const std::vector<GdfReadField> fields = parse_gdf_definition(file_lines(out / "inv.dfn"));
  const auto records = parse_gdf_records(fields, file_lines(out / "inv.dat"));
  ASSERT_EQ(records.size(), 1u);
  const LineEntry e = line_entries_in_order().at(0);
  const auto& r = records[0];
  EXPECT_EQ(number_in_file(r.at("C1X")), 5000);
  EXPECT_EQ(number_in_file(r.at("C1Z")), 100);
  EXPECT_EQ(number_in_file(r.at("C2")), -25);
  EXPECT_NEAR(number_in_file(r.at("PlotPointX")), 5012.5, 1e-9);
  EXPECT_NEAR(number_in_file(r.at("AppRes")), e.FormedResistivity, 0.005);
  EXPECT_EQ(number_in_file(r.at("Mx")), 8);
  EXPECT_EQ(number_in_file(r.at("AppResModel")), 110);
  EXPECT_EQ(number_in_file(r.at("IPModel")), 10);
  EXPECT_NEAR(number_in_file(r.at("AppResDiff")), 110 - e.FormedResistivity, 0.005);
  EXPECT_EQ(number_in_file(r.at("IPDiff")), 2);
  EXPECT_NEAR(number_in_file(r.at("AppResError")),
              (110 - e.FormedResistivity) / e.FormedResistivity * 100, 0.05);
  EXPECT_EQ(number_in_file(r.at("IPError")), 25);
  EXPECT_NEAR(number_in_file(r.at("AppResZ")), e.ResZ, 5e-5);
  EXPECT_EQ(number_in_file(r.at("IPZ")), 2);
  EXPECT_EQ(fields.back().name, "IPZ");
}

// The decimals a field's format declares (Fw.d, Ew.d), and those of a written value
// (of its mantissa in the exponent form).
int declared_decimals(const std::string& format) {
  const std::size_t point = format.find('.');
  return point == std::string::npos ? 0 : std::stoi(format.substr(point + 1));
}
int written_decimals(const std::string& text) {
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return 0;
  const std::size_t end = text.find_first_of("Ee", point);
  return static_cast<int>((end == std::string::npos ? text.size() : end) - point - 1);
}

// A line of 0.25 m electrodes and currents below a milliampere, pressed as a user does in
// the local grid and in map coordinates: every position reads back as stored, the
// current in A to six significant digits, and every value has the decimals its field
// declares.
TEST_F(ExchangeGdfFilesTest, PositionsAndCurrentsReadBackAsStored) {
  const struct { double c1, milliamperes; } stored[] = {{0.75, 0.75}, {3.75, 17.291}};
  for (const auto& r : stored) spaced_reading("100N", r.c1, 0.25, r.milliamperes);
  for (const bool map : {false, true}) {
    SCOPED_TRACE(map ? "map coordinates" : "local grid");
    // A file of each pass's own, so that the second asks nothing about the first's.
    const std::string stem = map ? "gdf_map" : "gdf";
    // The second press is asked about the definitions file the first kept in the folder.
    const std::vector<std::string> shown =
        press_line("ASEG GDF", 10, "100N", map, stem + ".dat",
                   map ? std::optional(kestrine::prompt::Answer::Yes) : std::nullopt);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().rfind("Data output complete", 0), 0u) << shown.back();
    const std::vector<GdfReadField> fields =
        parse_gdf_definition(file_lines(out / (stem + ".dfn")));
    const auto records = parse_gdf_records(fields, file_lines(out / (stem + ".dat")));
    ASSERT_EQ(records.size(), 2u);
    for (std::size_t k = 0; k < records.size(); ++k) {
      const auto& rec = records[k];
      const std::string c1_field = map ? "C1X" : "C1";
      const double c1 = number_in_file(rec.at(c1_field));
      const auto* it = std::find_if(std::begin(stored), std::end(stored),
                                    [&](const auto& s) { return s.c1 + (map ? 5000 : 0) == c1; });
      ASSERT_NE(it, std::end(stored)) << rec.at(c1_field);
      const double base = map ? 5000 : 0;
      const std::pair<std::string, double> positions[] = {
          {map ? "C2X" : "C2", base + it->c1 - 0.25},
          {map ? "P1X" : "P1", base + it->c1 + 0.25},
          {map ? "P2X" : "P2", base + it->c1 + 0.5},
          {"C1", it->c1},
          {"P2", it->c1 + 0.5},
          {"RxDipole", 0.25}};
      for (const auto& [name, value] : positions)
        EXPECT_EQ(number_in_file(rec.at(name)), value) << name << " " << rec.at(name);
      const double amperes = it->milliamperes / 1000;
      EXPECT_NEAR(number_in_file(rec.at("TxI")), amperes, amperes * 5e-6) << rec.at("TxI");
      for (const GdfReadField& f : fields) {
        const std::string& text = rec.at(f.name);
        if (f.format[0] != 'F' && f.format[0] != 'E') continue;
        if (f.null_value && number_in_file(text) == *f.null_value) continue;
        EXPECT_EQ(written_decimals(text), declared_decimals(f.format))
            << f.name << " " << f.format << " " << text;
      }
    }
  }
}

// The formats of the four line fields (C1_Line ... P2_Line), in definition order.
std::vector<std::string> gdf_line_field_formats(const std::vector<GdfReadField>& fields) {
  std::vector<std::string> formats;
  for (const GdfReadField& f : fields)
    if (f.name.size() == 7 && f.name.substr(2) == "_Line") formats.push_back(f.format);
  return formats;
}

TEST_F(ExchangeGdfFilesTest, AllLinesIntoOneFileHaveOneDefinitionBesideIt) {
  reading("100N", "100N", 0, {{"Tx2Line", Value("LONGLINENAME12")}});
  reading("200N", "200N", 0);
  reading("200N", "200N", 100);
  test_options().use_elevations = 0;
  ASSERT_EQ(export_gdf(std::nullopt), OutputStatus::Written);
  const std::string base = database_base() + "_all";
  EXPECT_EQ(written(), sorted({base + ".dat", base + ".dfn"}));
  const std::vector<GdfReadField> fields = parse_gdf_definition(file_lines(out / (base + ".dfn")));
  const auto records = parse_gdf_records(fields, file_lines(out / (base + ".dat")));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].at("P1_Line"), "100N");
  EXPECT_EQ(records[2].at("P1_Line"), "200N");
  // The line fields are as wide as the widest name, which is written whole.
  EXPECT_EQ(records[0].at("C2_Line"), "LONGLINENAME12");
  EXPECT_EQ(records[1].at("C2_Line"), "");
  EXPECT_EQ(gdf_line_field_formats(fields), (std::vector<std::string>(4, "A15")));
}

// Names such as the import builds for a file's lines, alike in their first ten
// characters, stay apart.
TEST_F(ExchangeGdfFilesTest, LineNamesAlikeInTheirFirstCharactersStayApart) {
  reading("ip_data_normal_0N", "ip_data_normal_0N", 0);
  reading("ip_data_normal_1N", "ip_data_normal_1N", 0);
  for (const int32_t separate : {0, 1}) {
    SCOPED_TRACE(separate);
    test_options().separate_lines = separate;
    if (separate == 1)
      prompt_->queue_answer(kestrine::prompt::Answer::Yes);  // the first pass's files go
    ASSERT_EQ(export_gdf(std::nullopt), OutputStatus::Written);
    const std::string base = database_base() + "_all";
    const std::vector<GdfReadField> fields =
        parse_gdf_definition(file_lines(out / (base + ".dfn")));
    const auto records = parse_gdf_records(fields, file_lines(out / (base + ".dat")));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].at("C1_Line"), "ip_data_normal_0N");
    EXPECT_EQ(records[1].at("P1_Line"), "ip_data_normal_1N");
    EXPECT_EQ(gdf_line_field_formats(fields), (std::vector<std::string>(4, "A18")));
  }
}

// One definition describes the whole all-lines file: a line with one elevation point
// only still has the elevation fields the first line's definition names.
TEST_F(ExchangeGdfFilesTest, EveryLineOfTheAllLinesFileFollowsItsOneDefinition) {
  reading("100N", "100N", 0);
  reading("200N", "200N", 0);
  db().Execute(
      "UPDATE [Readings Data Table] SET C1X = 0, C2X = 0, P1X = 0, P2X = 0, C1Z = 5, C2Z = 5, P1Z "
      "= 5, P2Z = 5 "
      "WHERE RxLine = '200N'");
  for (const int32_t separate : {0, 1}) {
    SCOPED_TRACE(separate);
    test_options().separate_lines = separate;
    if (separate == 1)
      prompt_->queue_answer(kestrine::prompt::Answer::Yes);  // the first pass's files go
    ASSERT_EQ(export_gdf(std::nullopt), OutputStatus::Written);
    const std::string base = database_base() + "_all";
    const std::vector<GdfReadField> fields =
        parse_gdf_definition(file_lines(out / (base + ".dfn")));
    const auto records = parse_gdf_records(fields, file_lines(out / (base + ".dat")));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(number_in_file(records[0].at("P2Z")), 105);
    EXPECT_EQ(number_in_file(records[1].at("C1Z")), 5);
    EXPECT_EQ(records[1].at("P1_Line"), "200N");
  }
  // A line's own file has its own definition.
  const auto own = parse_gdf_records(parse_gdf_definition(file_lines(out / "Line_200N.dfn")),
                                     file_lines(out / "Line_200N.dat"));
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(number_in_file(own[0].at("P2Z")), 5);
}

// A reading whose IP alone is rejected keeps its resistivity; its chargeability and
// windows are the format's missing value, and its flags say which part is used.
TEST_F(ExchangeGdfFilesTest, AReadingWhoseIpAloneIsRejectedKeepsItsResistivity) {
  reading("100N", "100N", 0);
  reading("100N", "100N", 100, {{"UseIP", Value(false)}});
  test_options().use_elevations = 0;
  for (const int32_t average : {0, 1}) {
    SCOPED_TRACE(average);
    test_options().output_average = average;
    prompt_->queue_input("gdf.dat");
    if (average == 1)
      prompt_->queue_answer(kestrine::prompt::Answer::Yes);  // the first pass's files go
    ASSERT_EQ(export_gdf(std::make_pair("100N", "100N")), OutputStatus::Written);
    const std::vector<GdfReadField> fields = parse_gdf_definition(file_lines(out / "gdf.dfn"));
    const auto records = parse_gdf_records(fields, file_lines(out / "gdf.dat"));
    ASSERT_EQ(records.size(), 2u);
    const auto& used = records[0];
    const auto& rejected = records[1];
    EXPECT_EQ(number_in_file(rejected.at("C1")), 100);
    EXPECT_NEAR(number_in_file(rejected.at("AppRes")), number_in_file(used.at("AppRes")), 0.005);
    EXPECT_EQ(number_in_file(rejected.at("Vp")), 100);
    EXPECT_NE(number_in_file(used.at("Mx")), -99999);
    EXPECT_EQ(number_in_file(rejected.at("Mx")), -99999);
    for (const char* w : {"IP1", "IP2", "IP3"}) {
      EXPECT_NE(number_in_file(used.at(w)), -99999) << w;
      EXPECT_EQ(number_in_file(rejected.at(w)), -99999) << w;
    }
    if (average == 0) {
      EXPECT_EQ(rejected.at("UseData"), "1");
      EXPECT_EQ(rejected.at("UseRes"), "1");
      EXPECT_EQ(rejected.at("UseIP"), "0");
      EXPECT_EQ(used.at("UseIP"), "1");
    }
  }
}

// The definition names the units of the values it defines.
TEST_F(ExchangeGdfFilesTest, TheDefinitionNamesItsUnits) {
  reading("100N", "100N", 0);
  prompt_->queue_input("gdf.dat");
  ASSERT_EQ(export_gdf(std::make_pair("100N", "100N")), OutputStatus::Written);
  std::map<std::string, std::string> units;
  for (const GdfReadField& f : parse_gdf_definition(file_lines(out / "gdf.dfn")))
    units[f.name] = f.unit;
  const std::map<std::string, std::string> expected{
      {"C1", "m"},    {"C1Z", "m"}, {"C1_Line", ""}, {"RxDipole", "m"}, {"PlotPoint", "m"},
      {"NLevel", ""}, {"SP", "mV"}, {"TxI", "A"},    {"Vp", "mV"},      {"AppRes", "ohm.m"},
      {"Mx", "mV/V"}, {"SD", ""},   {"IP1", "mV/V"}};
  for (const auto& [name, unit] : expected) EXPECT_EQ(units.at(name), unit) << name;
}

// Lines written apart also go to the all-lines file, which has its own definition.
TEST_F(ExchangeGdfFilesTest, SeparateLinesHaveADefinitionEach) {
  reading("100N", "100N", 0);
  reading("200N", "200N", 0);
  test_options().use_elevations = 0;
  test_options().separate_lines = 1;
  ASSERT_EQ(export_gdf(std::nullopt), OutputStatus::Written);
  const std::string base = database_base() + "_all";
  EXPECT_EQ(written(), sorted({base + ".dat", base + ".dfn", "Line_100N.dat", "Line_100N.dfn",
                               "Line_200N.dat", "Line_200N.dfn"}));
  const struct {
    std::string file;
    std::size_t records;
  } files[] = {{"Line_100N", 1}, {"Line_200N", 1}, {base, 2}};
  for (const auto& f : files) {
    const std::vector<std::string> data = file_lines(out / (f.file + ".dat"));
    const auto records =
        parse_gdf_records(parse_gdf_definition(file_lines(out / (f.file + ".dfn"))), data);
    EXPECT_EQ(records.size(), f.records) << f.file;
  }
}

}  // namespace
}  // namespace orvex::output
