// The column text files of the exchange export: the heading builders, every name-line
// variant against its data columns, the electrode block, the title and line headers, the
// ESF window lines, the data cells with their missing values, the chargeability over the
// Mx interval, and whole Geosoft/AMIRA and ASEG ESF files read back by readers written
// here from the formats' descriptions (ASEG GDF files: export_exchange_gdf_definition_test).
#include "exchange_test_support.h"
#include "end_message_test_support.h"
#include "press_options_test_support.h"

#include "export/exchange/column_cells.h"
#include "export/exchange/column_headings.h"
#include "export/exchange/column_list.h"
#include "export/exchange/column_text_headers.h"
#include "export/exchange/exchange_formats.h"
#include "export/exchange/line_record_finishing.h"
#include "export/output_dispatch.h"

#include "base/plain_numbers.h"
#include "util/dates/date_text.h"
#include "util/dates/day_count.h"
#include "util/runtime/program_version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

using namespace exchange_testing;
using Code = OutputFormatCode;

// The headings as the format description builds them, written out here on their own.
std::string ColN(const std::string& p, const std::string& a) {
  return "       " + p + "1" + a + "        " + p + "2" + a;
}
std::string ColG(int k, const std::string& p, const std::string& s) {
  const std::string axes = k == 3 ? "XYZ" : "XY";
  std::string t;
  for (char a : axes) t += (t.empty() ? "       " : "        ") + p + s + a;
  return t;
}
std::string ColG4(int k, const std::string& sep) {
  return ColG(k, "C", "1") + sep + ColG(k, "C", "2") + sep + ColG(k, "P", "1") + sep +
         ColG(k, "P", "2");
}
std::string ColWindows(int n) {
  std::string t;
  for (int i = 1; i <= n; ++i) t += (i < 10 ? "         IP" : "        IP") + std::to_string(i);
  return t;
}

const std::string kColLocalBody =
    "    RxDipole      PltPt     Nlevel         SP          I           Vp        Res";
const std::string kColMapBody =
    "    Tx1Line    Tx2Line    Rx1Line    Rx2Line   C1         C2         P1         P2         "
    "RxDipole      PltPt  "
    "   Nlevel     PltPtX     PltPtY         SP          I           Vp        Res";
const std::string kColTdTail = "         Mx         SD   Nstack";
const std::string kColInvMapBody =
    "   RxDipole      PltPt     Nlevel     PltPtX     PltPtY          I           Vp        Res    "
    "     Mx      "
    "ResMod      MxMod    ResDiff     MxDiff     ResErr      MxErr       ResZ        MxZ";
const std::string kColInvBody3 =
    "   RxDipole      PltPt     Nlevel          I           Vp        Res         Mx      ResMod   "
    "   MxMod    "
    "ResDiff     MxDiff     ResErr      MxErr       ResZ        MxZ";
const std::string kColInvBodyEwElev =
    "   RxDipole      PltPt     Nlevel          I           Vp        Res         Mx      ResMod   "
    "   MxMod    "
    "ResDiff     MxDiff    ResErr      MxErr       ResZ        MxZ";
const std::string kColInvBody4 =
    "    RxDipole      PltPt     Nlevel          I           Vp        Res         Mx      ResMod  "
    "    MxMod    "
    "ResDiff     MxDiff     ResErr      MxErr       ResZ        MxZ";
const std::string kColMapLinesStations =
    "    Tx1Line    Tx2Line    Rx1Line    Rx2Line   C1         C2         P1         P2";

// A time-domain Geosoft/AMIRA line of three windows in the local grid, no elevations.
ColumnVariant col_variant(std::function<void(ColumnVariant&)> change = nullptr) {
  ColumnVariant v;
  v.format_code = 0;
  v.survey_type = 1;
  v.data_type = 1;
  v.null_text = kStarNullText;
  v.window_count = 3;
  v.average = true;
  v.positive_mx_only = true;
  if (change) change(v);
  return v;
}

// ---- Heading builders ----------------------------------------------------------------

TEST(ExchangeHeadings, ElectrodeNames) {
  EXPECT_EQ(add_electrode_names("C", "X"), "       C1X        C2X");
  EXPECT_EQ(add_electrode_names("C", "X").size(), 21u);
  EXPECT_EQ(add_electrode_names("Tx", "X"), "       Tx1X        Tx2X");
  const struct {
    int32_t order;
    const char* text;
  } cases[] = {{1, "       P1X"},
               {-1, "       P1Y"},
               {2, "       P1X        P1Y"},
               {-2, "       P1Y        P1X"},
               {3, "       P1X        P1Y        P1Z"},
               {-3, "       P1Y        P1X        P1Z"},
               {0, ""},
               {4, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(add_electrode_names_XYZ(c.order, "P", "1"), c.text) << c.order;
}

// ---- Name lines against their columns ------------------------------------------------

struct NameLineCase {
  const char* name;
  std::function<void(ColumnVariant&)> change;
  std::string line;
};

class ExchangeNameLines : public ::testing::TestWithParam<NameLineCase> {};

TEST_P(ExchangeNameLines, EachVariantNamesItsColumnsInOrder) {
  const ColumnVariant v = col_variant(GetParam().change);
  const ExchangeColumnList columns = exchange_columns(v);
  EXPECT_EQ(name_line(columns), GetParam().line);
}

auto col_map = [](ColumnVariant& v) { v.map = true; };
auto col_inv = [](ColumnVariant& v) { v.inversion = true; };

INSTANTIATE_TEST_SUITE_P(
    Variants, ExchangeNameLines,
    ::testing::Values(
        // With inversion results.
        NameLineCase{"inversion_map",
                     [](ColumnVariant& v) {
                       col_inv(v);
                       col_map(v);
                     },
                     // The line and station columns are named too (the data carry them).
                     ColG4(2, "") + kColMapLinesStations + kColInvMapBody},
        NameLineCase{"inversion_east_west_elevations",
                     [](ColumnVariant& v) {
                       col_inv(v);
                       v.east_west = v.elevations = true;
                     },
                     ColN("C", "Y") + " " + ColN("P", "Y") + " " + ColN("C", "X") + " " + ColN("P", "X") + " " +
                         ColN("C", "Z") + " " + ColN("P", "Z") + kColInvBodyEwElev},
        NameLineCase{"inversion_east_west",
                     [](ColumnVariant& v) {
                       col_inv(v);
                       v.east_west = true;
                     },
                     ColN("C", "Y") + " " + ColN("P", "Y") + " " + ColN("C", "X") + " " + ColN("P", "X") + kColInvBody4},
        NameLineCase{"inversion_elevations",
                     [](ColumnVariant& v) {
                       col_inv(v);
                       v.elevations = true;
                     },
                     ColN("C", "X") + " " + ColN("P", "X") + " " + ColN("C", "Y") + ColN("P", "Y") + " " +
                         ColN("C", "Z") + " " + ColN("P", "Z") + kColInvBody3},
        NameLineCase{"inversion", col_inv,
                     ColN("C", "X") + " " + ColN("P", "X") + " " + ColN("C", "Y") + ColN("P", "Y") + kColInvBody4},
        // Without: map coordinates.
        NameLineCase{"rip",
                     [](ColumnVariant& v) {
                       col_map(v);
                       v.survey_type = 9;
                     },
                     // The station headings stand over the station columns, Mx after the stack count.
                     ColG4(2, " ") + "     TxLine     RxLine" + "   C1         C2         P1         P2" +
                         "     PltPtX     PltPtY    Component         SP          I           Vp        Res" +
                         "         SD   Nstack         Mx" + ColWindows(3)},
        NameLineCase{"csem_map",
                     [](ColumnVariant& v) {
                       col_map(v);
                       v.survey_type = 10;
                       v.data_type = 2;
                     },
                     ColG4(2, " ") + "      Cmp          I" +
                         "      AppRho1        Real1        Imag1      AppRho2        Real2        Imag2"},
        NameLineCase{"map", col_map, ColG4(2, " ") + kColMapBody + kColTdTail + ColWindows(3)},
        NameLineCase{"map_elevations",
                     [](ColumnVariant& v) {
                       col_map(v);
                       v.elevations = true;
                     },
                     ColG4(3, " ") + kColMapBody + kColTdTail + ColWindows(3)},
        // Without: local grid.
        NameLineCase{"csem_local",
                     [](ColumnVariant& v) {
                       v.survey_type = 10;
                       v.data_type = 2;
                       v.window_count = 2;
                     },
                     ColG4(2, " ") + " " + ColG(2, "MapC", "1") + " " + ColG(2, "MapC", "2") + " " +
                         ColG(2, " MapP", "") + "      Cmp          I" + "      AppRho1        Real1        Imag1"},
        NameLineCase{"east_west_elevations",
                     [](ColumnVariant& v) { v.east_west = v.elevations = true; },
                     ColN("C", "Y") + " " + ColN("P", "Y") + " " + ColN("C", "X") + ColN("P", "X") + " " +
                         ColN("C", "Z") + " " + ColN("P", "Z") + kColLocalBody + kColTdTail + ColWindows(3)},
        NameLineCase{"elevations", [](ColumnVariant& v) { v.elevations = true; },
                     ColN("C", "X") + " " + ColN("P", "X") + " " + ColN("C", "Y") + ColN("P", "Y") + " " +
                         ColN("C", "Z") + " " + ColN("P", "Z") + kColLocalBody + kColTdTail + ColWindows(3)},
        NameLineCase{"local", nullptr,
                     ColN("C", "X") + " " + ColN("P", "X") + " " + ColN("C", "Y") + " " + ColN("P", "Y") +
                         kColLocalBody + kColTdTail + ColWindows(3)},
        NameLineCase{"local_east_west", [](ColumnVariant& v) { v.east_west = true; },
                     ColN("C", "Y") + " " + ColN("P", "Y") + " " + ColN("C", "X") + " " + ColN("P", "X") +
                         kColLocalBody + kColTdTail + ColWindows(3)},
        // The tails.
        NameLineCase{"full_time_domain_tail",
                     [](ColumnVariant& v) {
                       col_map(v);
                       v.has_crx = v.emc = v.flag_values = true;
                       v.window_count = 12;
                     },
                     ColG4(2, " ") + kColMapBody + "         Mx" + "        CRx" + "         SD   Nstack" +
                         "       TRat       TAmp     RDecay    ADecay        Tau" +
                         " ReadingDate ReadingTime UseData  UseRes   UseIP" + ColWindows(12)},
        // Frequency-domain readings carry their phase in the Mx column.
        NameLineCase{"frequency_domain",
                     [](ColumnVariant& v) {
                       v.data_type = 2;
                       v.has_crx = true;
                     },
                     ColN("C", "X") + " " + ColN("P", "X") + " " + ColN("C", "Y") + " " + ColN("P", "Y") +
                         kColLocalBody + "        Phz      CRx         SD   Nstack"},
        NameLineCase{"esf", [](ColumnVariant& v) { v.format_code = 12; },
                     "      Line    Station " + ColN("C", "X") + " " + ColN("P", "X") + " " + ColN("C", "Y") +
                         " " + ColN("P", "Y") + kColLocalBody + kColTdTail + ColWindows(3)},
        NameLineCase{"prefixes",
                     [](ColumnVariant& v) {
                       v.current_prefix = "Tx";
                       v.potential_prefix = "Rx";
                     },
                     ColN("Tx", "X") + " " + ColN("Rx", "X") + " " + ColN("Tx", "Y") + " " + ColN("Rx", "Y") +
                         kColLocalBody + kColTdTail + ColWindows(3)}),
    [](const ::testing::TestParamInfo<NameLineCase>& p) { return std::string(p.param.name); });

// Every variant names each of its columns once and in order, and each data line is as
// wide as its columns: a reader assigns every value to its own name.
TEST(ExchangeNameLines, HeadingsAndCellsAgreeInEveryVariant) {
  LineEntry e;
  e.window_table = WindowTable(12);
  e.TxLine = "2000E";
  for (int32_t code : {0, 10, 11, 12})
    for (int32_t type : {1, 2, 3, 5, 7, 8, 10})
      for (int32_t data : {1, 2})
        for (int32_t flags = 0; flags < 64; ++flags) {
          ColumnVariant v = col_variant();
          v.format_code = code;
          v.survey_type = type;
          v.data_type = data;
          v.map = flags & 1;
          v.elevations = flags & 2;
          v.inversion = flags & 4;
          v.east_west = flags & 8;
          v.has_crx = v.emc = flags & 16;
          v.flag_values = flags & 32;
          v.window_count = 12;
          const ExchangeColumnList columns = exchange_columns(v);
          std::istringstream tokens(name_line(columns));
          std::vector<std::string> names;
          for (std::string t; tokens >> t;) names.push_back(t);
          ASSERT_EQ(names.size(), columns.size())
              << code << " " << type << " " << data << " " << flags;
          const std::string data_text = data_line(columns, e);
          int32_t width = 0;
          for (const ExchangeColumn& c : columns) width += c.width;
          ASSERT_EQ(static_cast<int32_t>(data_text.size()), width)
              << code << " " << type << " " << flags;
        }
}

// ---- The electrode block -------------------------------------------------------------

// The reading cut into its columns' cells, by name.
std::map<std::string, std::string> col_cells(const ExchangeColumnList& columns,
                                             const LineEntry& e) {
  std::map<std::string, std::string> cells;
  for (const ExchangeColumn& c : columns)
    if (c.cell) cells[c.name] = c.cell(e);
  return cells;
}

LineEntry col_reading() {
  LineEntry e;
  e.C1 = 100, e.C2 = 75, e.P1 = 125, e.P2 = 150;
  e.C1X = 5100, e.C2X = 5075, e.P1X = 5125, e.P2X = 5150;
  e.C1Y = e.C2Y = e.P1Y = e.P2Y = 7100;
  e.C1Z = 310.5, e.C2Z = 310.25, e.P1Z = 311, e.P2Z = 312;
  e.TxLine = e.RxLine = "100N";
  e.TxLineNumber = e.RxLineNumber = 100;
  e.RxDipole = 25;
  e.PlotPoint = 112.5, e.NLevel = 1, e.MapPlotPointX = 5112.5, e.MapPlotPointY = 7100;
  e.window_table = WindowTable(3);
  return e;
}

TEST(ExchangeElectrodeBlock, NullColumnsOfRemoteElectrodes) {
  LineEntry e = col_reading();
  e.C2 = e.C1;
  for (const char* null : {kStarNullText, kNumberNullText}) {
    for (bool elevations : {false, true}) {
      const ColumnVariant v = col_variant([&](ColumnVariant& c) {
        col_map(c);
        c.survey_type = 2;
        c.elevations = elevations;
        c.null_text = null;
      });
      const auto cells = col_cells(exchange_columns(v), e);
      EXPECT_EQ(cells.at("C2X"), null);
      EXPECT_EQ(cells.at("C2Y"), null);
      if (elevations) {
        EXPECT_EQ(cells.at("C2Z"), null);
      }
      EXPECT_EQ(cells.at("C2"), null);
      EXPECT_EQ(cells.at("P2X"), "    5150.00");
    }
  }
  // In the local grid a pole-dipole C2 is written unless fixed electrodes are ignored.
  EXPECT_EQ(col_cells(exchange_columns(col_variant([](ColumnVariant& c) { c.survey_type = 2; })), e)
                .at("C2"),
            "     100.00");
  const auto ignored = col_cells(exchange_columns(col_variant([](ColumnVariant& c) {
                                   c.survey_type = 2;
                                   c.ignore_fixed = true;
                                 })),
                                 e);
  EXPECT_EQ(ignored.at("C2"), kStarNullText);
  EXPECT_EQ(ignored.at("P2"), "     150.00");
  // Downhole pole-pole: never a C2 or P2, nor their elevations.
  const auto downhole = col_cells(exchange_columns(col_variant([](ColumnVariant& c) {
                                    c.survey_type = 7;
                                    c.elevations = true;
                                  })),
                                  e);
  for (const char* name : {"C2", "P2", "C2Z", "P2Z"})
    EXPECT_EQ(downhole.at(name), kStarNullText) << name;
  EXPECT_EQ(downhole.at("C1"), "    100.00");
  EXPECT_EQ(downhole.at("P1Z"), "     311.00");
}

TEST(ExchangeElectrodeBlock, CsemStationsAndLinesFollowTheTransmitterLine) {
  LineEntry e = col_reading();
  e.TxLineNumber = 2000;
  const ColumnVariant v = col_variant([](ColumnVariant& c) { c.survey_type = 10; });
  const ExchangeColumnList columns = exchange_columns(v);
  const struct {
    const char* tx;
    const char* block_start;
  } cases[] = {{"2000E", "      2000     100.00       2000      75.00"},
               {"500N", "    100.00       2000      75.00       2000"},
               {"", "    100.00       2000      75.00       2000"}};
  for (const auto& c : cases) {
    e.TxLine = c.tx;
    EXPECT_EQ(electrode_block(columns, e).substr(0, 43), c.block_start) << c.tx;
  }
  e.MapC1X = 512345.6;
  const auto cells = col_cells(columns, e);
  EXPECT_EQ(cells.at("MapC1X"), "     512345.60");
  EXPECT_EQ(cells.at("Component"), "           ");
}

TEST(ExchangeElectrodeBlock, EsfLinesBeginWithLineAndStation) {
  LineEntry e = col_reading();
  const ColumnVariant v = col_variant([](ColumnVariant& c) {
    c.format_code = 12;
    c.null_text = kNumberNullText;
  });
  // The station is the plot point with its decimals: 112.5 is not stake 112 or 113.
  EXPECT_EQ(electrode_block(exchange_columns(v), e).substr(0, 32),
            "       100     112.50     100.00");
}

TEST(ExchangeElectrodeBlock, WideValuesLoseDecimalsOnlyAndWideNamesAreCut) {
  LineEntry e = col_reading();
  e.C1X = -12345678.94;
  e.C2X = 123456789012.5;
  e.TxLine = "ABCDEFGHIJKL";
  const ColumnVariant map = col_variant([](ColumnVariant& c) {
    col_map(c);
    c.format_code = 10;
    c.null_text = kNumberNullText;
  });
  const auto cells = col_cells(exchange_columns(map), e);
  EXPECT_EQ(cells.at("C1X"), " -12345679");
  EXPECT_EQ(cells.at("C2X"), kNumberNullText);
  EXPECT_EQ(cells.at("TxLine"), " ABCDEFGHIJ");
  // The first station of the map columns keeps a blank before it.
  e.C1 = 123456789.5;
  EXPECT_EQ(col_cells(exchange_columns(map), e).at("C1"), " 123456790");
}

// ---- Headers -------------------------------------------------------------------------

TEST(ExchangeHeaders, TitleAndLineHeaders) {
  const double date = util::date_value(util::day_number(2012, 4, 3), 0.5);
  const util::ProgramVersion version{2, 5, 17};
  EXPECT_EQ(
      exchange_title_line("/data/  survey.mdb  ", version, date, 1, 0, 580, 1850),
      "IP DATA FROM : survey.mdb (Orvexdb  V2.05.17) 03/04/2012 Mx start = 580 Mx end = 1850");
  EXPECT_EQ(exchange_title_line("/data/survey.mdb", version, date, 10, 0, 580, 1850),
            "IP DATA FROM : survey.mdb (Orvexdb  V2.05.17) 03/04/2012");
  EXPECT_EQ(exchange_title_line("/data/survey.mdb", version, date, 1, 12, 580, 1850),
            "IP DATA FROM : survey.mdb (Orvexdb  V2.05.17) 03/04/2012");

  processing::TimeWindowSet w;
  w.FirstDelay = 120;
  processing::set_windows(w, {130, 150, 180, 220, 280, 360, 480, 640, 880, 1200},
                          {20, 20, 40, 40, 80, 80, 160, 160, 320, 320});
  LineHeaderValues h{1, 1, "1200N", "1200N", 25, false};
  EXPECT_EQ(exchange_line_header(h, w),
            "LINE: 1200N ARRAY:DPDP DIPOLE:25.0  UNITS:M T=120,20,20,40,40,80,80,160,160,320,320");
  h.inversion = true;
  EXPECT_EQ(exchange_line_header(h, w), "LINE: 1200N ARRAY:DPDP DIPOLE:25.0  UNITS:M");
  const struct {
    int32_t type;
    const char* line;
    const char* esf;
  } cases[] = {
      {2, "LINE: 1200N ARRAY:PLDP", "LINE:1200N ARRAY:PLDP"},
      {3, "LINE: 1200N ARRAY:Grad", "LINE:1200N ARRAY:GRAD"},
      {7, "LINE: 1200N ARRAY:PLPL", "LINE:1200N ARRAY:PLPL"},
      {8, "LINE: 1200N ARRAY:DPPL", "LINE:1200N ARRAY:DPPL"},
      {9, "LINE: T7 ARRAY:RIP", "LINE:T7 ARRAY:USER"},
      {11, "LINE: T7 ARRAY:SCHL", "LINE:T7 ARRAY:SCHL"},
      {6, "LINE: T7", "LINE:T7 ARRAY:USER"},
  };
  for (const auto& c : cases) {
    const LineHeaderValues v{c.type, 1, "1200N", "T7", 25, true};
    EXPECT_EQ(exchange_line_header(v, w), std::string(c.line) + " DIPOLE:25.0  UNITS:M") << c.type;
    EXPECT_EQ(esf_line_header(v),
              std::string(c.esf) + " DATATYPE:TDIP DIPOLE:25.0  UNITS:M NULL:-99999")
        << c.type;
  }
  EXPECT_EQ(esf_line_header({1, 2, "1200N", "1200N", 50, false}),
            "LINE:1200N ARRAY:DPDP DATATYPE:FDIP DIPOLE:50.0  UNITS:M NULL:-99999");
  processing::TimeWindowSet f;
  f.FirstDelay = 0.125f;
  processing::set_windows(f, {0.125f, 0.375f, 0.625f}, {0, 0, 0});
  EXPECT_EQ(exchange_line_header({10, 2, "1200N", "T7", 50, false}, f),
            "LINE: T7 ARRAY:DPPL DIPOLE:50.0  UNITS:M BASEFREQ:0.1 FREQUENCIES=0.4,0.6 "
            "DATAUNITS:pV/Am^2");
}

TEST(ExchangeHeaders, EsfWindowLines) {
  processing::TimeWindowSet w;
  w.MxStart = 580;
  w.MxEnd = 1000;
  std::vector<float> centres, widths;
  for (int i = 0; i < 10; ++i) {
    centres.push_back(200.0f + 150.0f * static_cast<float>(i));
    widths.push_back(100);
  }
  // The last window's centre and width add to 1850.
  centres.back() = 1750;
  processing::set_windows(w, centres, widths);
  std::vector<std::string> lines = esf_window_lines(1, w);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(
      lines[0],
      "NUMTIMES=10 TXFREQ=0.125000 ONTIME=2000.0 OFFTIME=2000.0 MX_START=580.0 MX_END=1000.0");
  EXPECT_EQ(lines[1].substr(0, 36), "@TIMESSTART=    150.000,    300.000,");
  EXPECT_EQ(lines[2].substr(0, 36), "@TIMESEND=      250.000,    400.000,");
  EXPECT_EQ(lines[1].size(), 12u + 10u * 11u + 9u);
  const struct {
    float end;
    const char* head;
  } ends[] = {{2500, "NUMTIMES=10 TXFREQ=0.125000 ONTIME=2000.0 OFFTIME=2000.0"},
              {3500, "NUMTIMES=10 TXFREQ=0.062500 ONTIME=4000.0 OFFTIME=4000.0"},
              {400, "NUMTIMES=10 TXFREQ=0.125000 ONTIME=2000.0 OFFTIME=2000.0"}};
  for (const auto& e : ends) {
    w.Windows.back() = e.end - 100;
    EXPECT_EQ(esf_window_lines(1, w)[0].substr(0, 56), e.head) << e.end;
  }
  processing::TimeWindowSet f;
  processing::set_windows(f, {0.125f, 0.375f}, {0, 0});
  lines = esf_window_lines(2, f);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "@F=    0.12500,    0.37500");
}

// ---- Data cells ----------------------------------------------------------------------

class ExchangeCellsTest : public ExchangeTest {};

TEST_F(ExchangeCellsTest, CellsOfAReading) {
  LineEntry e = col_reading();
  e.SelfPotential = 1.5, e.TransmitterCurrent = 1500, e.PrimaryVoltage = -9999,
  e.FormedResistivity = 12000000;
  e.Mx = 0, e.SD = 0.25, e.RepeatCount = 4, e.IPCount = 3, e.UseReading = -1;
  for (int32_t i = 1; i <= 3; ++i) e.window_table(i, 1) = static_cast<float>(i) * 1.5f;
  e.ReadingDateTime =
      util::date_value(util::day_number(2024, 3, 7), (13 * 3600 + 5 * 60 + 9) / 86400.0);
  ColumnVariant v = col_variant([](ColumnVariant& c) { c.flag_values = false; });
  auto cells = col_cells(exchange_columns(v), e);
  EXPECT_EQ(cells.at("SP"), "      1.500");
  // The current in A to six significant digits.
  EXPECT_EQ(cells.at("I"), " 1.50000E+0");
  EXPECT_EQ(cells.at("Vp"), std::string("  ") + kStarNullText);
  EXPECT_EQ(cells.at("Res"), " 12000000.0");
  // Only positive Mx: an Mx of 0 and its windows are missing.
  EXPECT_EQ(cells.at("Mx"), kStarNullText);
  for (const char* w : {"IP1", "IP2", "IP3"})
    EXPECT_EQ(cells.at(w), std::string(" ") + kStarNullText);
  // Averaged readings count their Mx values.
  EXPECT_EQ(cells.at("NumStack"), "        3");
  e.IPCount = 1;
  EXPECT_EQ(col_cells(exchange_columns(v), e).at("NumStack"), "        4");
  // With flag values every value is written, with the reading's date and flags.
  v.flag_values = true;
  e.PrimaryVoltage = 200;
  cells = col_cells(exchange_columns(v), e);
  EXPECT_EQ(cells.at("Mx"), "       0.00");
  EXPECT_EQ(cells.at("IP2"), "     3.00000");
  EXPECT_EQ(cells.at("ReadingDate"), "  07/03/2024");
  EXPECT_EQ(cells.at("ReadingTime"), "    13:05:09");
  EXPECT_EQ(cells.at("UseData"), "       1");
  EXPECT_EQ(cells.at("UseIP"), "       0");
  // Secondary voltages: each window times Vp.
  v.secondary = true;
  EXPECT_EQ(col_cells(exchange_columns(v), e).at("IP2"), "   600.00000");
  // A window without a value.
  e.window_table(3, 1) = -9999;
  EXPECT_EQ(col_cells(exchange_columns(v), e).at("IP3"), std::string(" ") + kStarNullText);
  // A resistivity whose whole part does not fit.
  e.FormedResistivity = 123456789012.0;
  EXPECT_EQ(col_cells(exchange_columns(v), e).at("Res"), kStarNullText);
}

// The name line and electrode block of the current line from the program's state: the
// options, the survey and data types, the prefixes and the line's elevation points.
TEST_F(ExchangeCellsTest, TheCurrentLinesNameLineAndElectrodeBlock) {
  test_options().geosoft_current_prefix = "Tx";
  test_options().geosoft_potential_prefix = "Rx";
  test_options().use_elevations = 1;
  OutputElevationList points;
  points.rows = {{0, 0, 1}, {1, 0, 2}};
  points.count = 2;
  std::string chline;
  const ColumnTypes types{test_choices().condition.current_survey_type,
                          test_choices().condition.current_data_type};
  setup_geosoft_name_line("1200E", -1, 0, points, test_options(), types, chline);
  EXPECT_EQ(chline, ColN("Tx", "Y") + " " + ColN("Rx", "Y") + " " + ColN("Tx", "X") +
                        ColN("Rx", "X") + " " + ColN("Tx", "Z") + " " + ColN("Rx", "Z") +
                        kColLocalBody + "         Mx        CRx" + "         SD   Nstack" +
                        ColWindows(3));
  std::string block;
  format_electrode_columns(col_reading(), kNumberNullText, points, test_options(), types, block);
  EXPECT_EQ(block.substr(0, 43), "    100.00      75.00     125.00     150.00");
  EXPECT_EQ(block.size(), 10u + 11u * 14u);
}

TEST_F(ExchangeCellsTest, EncodeDecayDataWritesTwelveCharactersPerWindow) {
  WindowTable w(3);
  w(1, 1) = 1.25f, w(2, 1) = -9999, w(3, 1) = 123456.5f;
  std::string cells;
  encode_decay_data(5, 100, 1, w, kNumberNullText, decay_cell_rules(test_options()), cells);
  EXPECT_EQ(cells, "     1.25000      -99999 123456.5000");
  test_options().positive_mx_only = 1;
  encode_decay_data(-2, 100, 1, w, kNumberNullText, decay_cell_rules(test_options()), cells);
  EXPECT_EQ(cells, "      -99999      -99999      -99999");
  encode_decay_data(-9999, 100, 1, w, kStarNullText, decay_cell_rules(test_options()), cells);
  EXPECT_EQ(cells.size(), 36u);
}

// Under the voltage error method the misfit is formed with the error in ohm-m.
TEST_F(ExchangeCellsTest, TheResistivityMisfitOfTheVoltageErrorMethod) {
  OutputErrorTerms& p = test_options().errors;
  p.res_error_method = 0;
  p.vp_error_percent = 5;
  p.vp_error_floor = 1;
  test_options().output_inversion_results = 1;
  LineDataMatrix matrix;
  prepare_line_matrix(matrix, 1, 3);
  LineEntry& e = insert_line_entry(matrix, 1);
  e.CurrentCount = 1, e.TransmitterCurrent = 1000;
  e.VpCount = 1, e.PrimaryVoltage = 100;
  e.ResCount = 1, e.FormedResistivity = 100;
  e.ResModelCount = 1, e.ApparentResistivityModel = 112;
  ASSERT_TRUE(finish_line_records(matrix, {}, test_options()));
  EXPECT_DOUBLE_EQ(e.ApparentResistivityError, 6);
  const ColumnVariant v = col_variant([](ColumnVariant& c) { c.inversion = true; });
  const auto cells = col_cells(exchange_columns(v), e);
  EXPECT_EQ(cells.at("AppResZ"), "     2.0000");
  EXPECT_EQ(cells.at("AppResModel"), "     112.00");
  EXPECT_EQ(cells.at("AppResDiff"), "      12.00");
  EXPECT_EQ(cells.at("AppResError"), "       12.0");
  // No IP: the differences and errors of the chargeability are missing, never infinite.
  EXPECT_EQ(cells.at("IPError"), kStarNullText);
  EXPECT_EQ(cells.at("IPZ"), kStarNullText);
}

TEST_F(ExchangeCellsTest, ChargeabilityOverTheMxInterval) {
  processing::TimeWindowSet& set = processing::current_window_set();
  processing::set_windows(set, {550, 650, 800, 1100, 1600}, {100, 100, 200, 400, 600});
  WindowTable w(5);
  const float values[] = {10, 8, 6, 4, 2};
  for (int32_t i = 1; i <= 5; ++i) w(i, 1) = values[i - 1];
  struct Case {
    float start, end, mx;
  };
  const Case cases[] = {{580, 1850, 4900.0f / 1270.0f},
                        {580, 1000, 2600.0f / 420.0f},
                        {1000, 580, -9999},
                        {2000, 2500, -9999}};
  float mx = 0, total = 0;
  for (const Case& c : cases) {
    set.MxStart = c.start;
    set.MxEnd = c.end;
    calculate_TD_chargeability(w, mx, total);
    EXPECT_NEAR(mx, c.mx, 1e-4) << c.start << "-" << c.end;
    EXPECT_NEAR(total, 5800.0f / 1400.0f, 1e-4);
  }
  set.MxStart = 580, set.MxEnd = 1850;
  calculate_TD_chargeability(w, mx, total);
  EXPECT_NEAR(mx, 3.8583, 1e-4);
  EXPECT_NEAR(total, 4.1429, 1e-4);
  for (int32_t i = 1; i <= 5; ++i) w(i, 1) = -9999;
  calculate_TD_chargeability(w, mx, total);
  EXPECT_EQ(total, -999);
  EXPECT_EQ(mx, -9999);
}

// ---- Whole files ---------------------------------------------------------------------

class ExchangeFilesTest : public ExchangeTest {
 protected:
  OutputStatus export_lines(Code code,
                            const std::optional<std::pair<std::string, std::string>>& pair,
                            const ExchangeWriterTable& table = exchange_writer_table()) {
    test_options().format_code = code_number(code);
    return run_exchange_export(request_for(pair), keeping_line_entries(table, last_line_));
  }
  // The entries of the last line written, in their order.
  std::vector<LineEntry> entries() const { return last_line_; }

 private:
  std::vector<LineEntry> last_line_;
};

// A reader of ESF files from the format's keywords: the header keywords, the window
// times, the name line and the values of each data line by name.
struct EsfRead {
  std::vector<std::string> header_lines;
  std::map<std::string, std::string> keywords;
  std::vector<double> starts, ends;
  std::vector<std::string> names;
  std::vector<std::map<std::string, std::string>> rows;
};

EsfRead read_esf(const std::vector<std::string>& lines) {
  EsfRead r;
  auto numbers = [](const std::string& list) {
    std::vector<double> out;
    std::istringstream in(list);
    for (std::string part; std::getline(in, part, ',');) out.push_back(number_in_file(part));
    return out;
  };
  std::size_t i = 0;
  for (; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.rfind("@TIMESSTART=", 0) == 0) {
      r.starts = numbers(l.substr(12));
    } else if (l.rfind("@TIMESEND=", 0) == 0) {
      r.ends = numbers(l.substr(10));
    } else if (l.rfind("VER:", 0) == 0 || l.rfind("LINE:", 0) == 0 ||
               l.rfind("NUMTIMES=", 0) == 0) {
      r.header_lines.push_back(l);
      std::istringstream in(l);
      for (std::string token; in >> token;) {
        const std::size_t at = token.find_first_of(":=");
        if (at != std::string::npos) r.keywords[token.substr(0, at)] = token.substr(at + 1);
      }
    } else {
      break;
    }
  }
  std::istringstream head(lines.at(i));
  for (std::string t; head >> t;) r.names.push_back(t);
  r.rows = rows_by_name(lines, i);
  return r;
}

TEST_F(ExchangeFilesTest, AnEsfFileReadsBackToItsReadings) {
  reading("100N", "100N", 0);
  reading("100N", "100N", 100, {{"SelfPotential", Value(-2.5)}, {"SD", Value(-9999.0)}});
  test_options().use_elevations = 0;
  ASSERT_EQ(export_lines(Code::AsegEsf, std::nullopt), OutputStatus::Written);
  const EsfRead r = read_esf(file_lines(out / (database_base() + "_all.esf")));
  ASSERT_EQ(r.header_lines.size(), 3u);
  EXPECT_EQ(r.header_lines[0], "VER:0001 " + title());
  EXPECT_EQ(r.header_lines[1],
            "LINE:100N ARRAY:DPDP DATATYPE:TDIP DIPOLE:25.0  UNITS:M NULL:-99999");
  EXPECT_EQ(r.keywords.at("NUMTIMES"), "3");
  EXPECT_EQ(r.keywords.at("MX_START"), "15.0");
  EXPECT_EQ(r.starts, (std::vector<double>{10, 20, 30}));
  EXPECT_EQ(r.ends, (std::vector<double>{20, 30, 40}));
  const std::vector<LineEntry> e = entries();
  ASSERT_EQ(r.rows.size(), e.size());
  ASSERT_EQ(r.rows.size(), 2u);
  for (std::size_t k = 0; k < e.size(); ++k) {
    const auto& row = r.rows[k];
    EXPECT_EQ(number_in_file(row.at("Line")), 100);
    // The station is the reading's plot point, not rounded to a whole one.
    EXPECT_EQ(number_in_file(row.at("Station")), e[k].PlotPoint);
    EXPECT_EQ(number_in_file(row.at("C1X")), e[k].C1);
    EXPECT_EQ(number_in_file(row.at("P2X")), e[k].P2);
    EXPECT_EQ(number_in_file(row.at("C1Y")), 100);
    EXPECT_EQ(number_in_file(row.at("RxDipole")), 25);
    EXPECT_EQ(number_in_file(row.at("I")), 1);
    EXPECT_EQ(number_in_file(row.at("Vp")), 100);
    EXPECT_NEAR(number_in_file(row.at("Res")), e[k].FormedResistivity, 0.005);
    EXPECT_NEAR(number_in_file(row.at("Mx")), e[k].Mx, 0.005);
    for (int32_t w = 1; w <= 3; ++w)
      EXPECT_NEAR(number_in_file(row.at("IP" + std::to_string(w))), e[k].window_table(w, 1), 5e-6);
  }
  EXPECT_EQ(r.rows[0].at("SP"), "1.000");
  EXPECT_EQ(r.rows[1].at("SP"), "-2.500");
  EXPECT_EQ(r.rows[1].at("SD"), "-99999");
}

// The data lines of a Geosoft/AMIRA file by the names of its name line, the line after
// the title and the line header.
std::vector<std::map<std::string, std::string>> read_geosoft_rows(
    const std::vector<std::string>& lines) {
  EXPECT_GE(lines.size(), 3u);
  if (lines.size() < 3) return {};
  EXPECT_EQ(lines[0].rfind("IP DATA FROM : ", 0), 0u);
  EXPECT_EQ(lines[1].rfind("LINE: ", 0), 0u);
  return rows_by_name(lines, 2);
}

// A reading whose IP alone is rejected keeps its resistivity; its chargeability and
// windows are the format's missing value, not zeros.
TEST_F(ExchangeFilesTest, AReadingWhoseIpAloneIsRejectedKeepsItsResistivity) {
  reading("100N", "100N", 0);
  reading("100N", "100N", 100, {{"UseIP", Value(false)}});
  test_options().use_elevations = 0;
  for (const int32_t average : {0, 1}) {
    test_options().output_average = average;
    // Geosoft/AMIRA, read by its name line.
    prompt_->queue_input("a.dat");
    if (average == 1)
      prompt_->queue_answer(kestrine::prompt::Answer::Yes);  // the first pass's file goes
    ASSERT_EQ(export_lines(Code::GeosoftAmira, std::make_pair("100N", "100N")),
              OutputStatus::Written);
    const auto geosoft = read_geosoft_rows(file_lines(out / "a.dat"));
    // ASEG ESF, read by its keywords and name line.
    prompt_->queue_input("a.esf");
    ASSERT_EQ(export_lines(Code::AsegEsf, std::make_pair("100N", "100N")), OutputStatus::Written);
    const auto esf = read_esf(file_lines(out / "a.esf")).rows;
    const struct {
      const char* format;
      const std::vector<std::map<std::string, std::string>>& rows;
      const char* missing;
    } files[] = {{"Geosoft/AMIRA", geosoft, "*"}, {"ASEG ESF", esf, "-99999"}};
    for (const auto& f : files) {
      SCOPED_TRACE(std::string(f.format) + (average ? " averaged" : ""));
      ASSERT_EQ(f.rows.size(), 2u);
      const auto& used = f.rows[0];
      const auto& rejected = f.rows[1];
      EXPECT_EQ(number_in_file(rejected.at("C1X")), 100);
      EXPECT_NEAR(number_in_file(rejected.at("Res")), number_in_file(used.at("Res")), 0.005);
      EXPECT_EQ(number_in_file(rejected.at("Vp")), 100);
      EXPECT_NE(used.at("Mx"), f.missing);
      EXPECT_EQ(rejected.at("Mx"), f.missing);
      for (const char* w : {"IP1", "IP2", "IP3"}) {
        EXPECT_NE(used.at(w), f.missing) << w;
        EXPECT_EQ(rejected.at(w), f.missing) << w;
      }
    }
  }
}

// With the Output Data list on "Resistivity Only" no reading carries IP.
TEST_F(ExchangeFilesTest, ResistivityOnlyWritesNoIp) {
  reading("100N", "100N", 0);
  window.controls.output_data.index = 1;
  test_options().use_elevations = 0;
  prompt_->queue_input("a.dat");
  ASSERT_EQ(export_lines(Code::GeosoftAmira, std::make_pair("100N", "100N")),
            OutputStatus::Written);
  const auto rows = read_geosoft_rows(file_lines(out / "a.dat"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0].at("Res"), "*");
  EXPECT_EQ(rows[0].at("Mx"), "*");
  EXPECT_EQ(rows[0].at("IP1"), "*");
}

TEST_F(ExchangeFilesTest, AGeosoftFileThroughTheOutputDataPress) {
  reading("100N", "100N", 0);
  reading("100N", "100N", 100, {{"PrimaryVoltage", Value(-9999.0)}});
  EXPECT_EQ(press_line("Geosoft/AMIRA", 0, "100N", false, "Line_100N.dat"),
            (std::vector<std::string>{"Enter the output file name",
                                      data_output_done_in(out) +
                                          "\n\nWritten as missing:\n1 datum without a usable "
                                          "resistivity"}));
  const std::vector<std::string> lines = file_lines(out / "Line_100N.dat");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], title() + " Mx start = 15 Mx end = 25");
  EXPECT_EQ(lines[1], "LINE: 100N ARRAY:DPDP DIPOLE:25.0  UNITS:M T=10,10,10,10");
  EXPECT_EQ(lines[2], ColN("C", "X") + " " + ColN("P", "X") + " " + ColN("C", "Y") + " " +
                          ColN("P", "Y") + kColLocalBody + kColTdTail + ColWindows(3));
  EXPECT_EQ(lines[3].substr(0, 43), "      0.00     -25.00      25.00      50.00");
  // The reading without a voltage keeps its columns in place; its resistivity, which
  // cannot be formed without one, is missing too.
  EXPECT_EQ(lines[4].size(), lines[3].size());
  EXPECT_EQ(lines[4].substr(142, 13), std::string("  ") + kStarNullText);
  EXPECT_EQ(lines[4].substr(155, 11), kStarNullText);
  EXPECT_NE(lines[3].substr(155, 11), kStarNullText);
}

// Each exchange writer's end message counts, by reason, the reading it leaves out (a
// current of 0) and what it writes as missing (the resistivity of a reading without a
// voltage, the IP of one whose IP is off); a survey with nothing left out keeps the plain
// message.
TEST_F(ExchangeFilesTest, EndMessagesCountWhatTheFilesLeaveOutAndWriteAsMissing) {
  const struct {
    const char* name;
    Code code;
    const char* file;
  } writers[] = {{"Geosoft/AMIRA", Code::GeosoftAmira, "a.dat"},
                 {"ASEG GDF", Code::AsegGdf, "a.dat"},
                 {"ASEG ESF", Code::AsegEsf, "a.esf"},
                 {"Zonge", Code::Zonge, "a.avg"},
                 {"Elrec binary", Code::ElrecBinary, "a.bin"}};
  // Five readings chosen: three give data, one has no current and one is set off.
  const std::string counted = data_output_done_in(out) + chosen_readings_text(5, 3, 3) +
                              "\n\nLeft out of the file:\n1 reading with a current of 0 or less"
                              "\n1 reading not in use"
                              "\n\nWritten as missing:\n1 datum without a usable resistivity"
                              "\n1 IP datum without a usable chargeability";
  // Each press into an emptied folder: no question about an earlier press's files.
  const auto press = [this](const auto& w) {
    for (const auto& e : std::filesystem::directory_iterator(out)) std::filesystem::remove_all(e);
    return press_line(w.name, static_cast<int32_t>(w.code), "100N", false, w.file);
  };
  reading("100N", "100N", 0);
  for (const auto& w : writers) {
    SCOPED_TRACE(w.name);
    EXPECT_EQ(press(w),
              (std::vector<std::string>{"Enter the output file name", data_output_done_in(out)}));
  }
  reading("100N", "100N", 25, {{"TransmitterCurrent", Value(0.0)}});
  reading("100N", "100N", 50, {{"PrimaryVoltage", Value(-9999.0)}});
  reading("100N", "100N", 75, {{"UseIP", Value(false)}});
  reading("100N", "100N", 100, {{"UseReading", Value(false)}});
  for (const auto& w : writers) {
    SCOPED_TRACE(w.name);
    EXPECT_EQ(press(w), (std::vector<std::string>{"Enter the output file name", counted}));
  }
}

// A line of 0.25 m electrodes and currents below a milliampere, pressed as a user does in
// the local grid and in map coordinates: every position reads back as stored and the
// current in A to six significant digits.
TEST_F(ExchangeFilesTest, PositionsAndCurrentsReadBackAsStored) {
  const struct { double c1, milliamperes; } stored[] = {{0.75, 0.75}, {3.75, 17.291}};
  for (const auto& r : stored) spaced_reading("100N", r.c1, 0.25, r.milliamperes);
  for (const bool map : {false, true}) {
    SCOPED_TRACE(map ? "map coordinates" : "local grid");
    // A file of each pass's own, so that the second asks nothing about the first's; it
    // asks about the definitions file the first press kept in the folder.
    const std::string file = map ? "map.dat" : "a.dat";
    const std::vector<std::string> shown =
        press_line("Geosoft/AMIRA", 0, "100N", map, file,
                   map ? std::optional(kestrine::prompt::Answer::Yes) : std::nullopt);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().rfind("Data output complete", 0), 0u) << shown.back();
    const std::vector<std::string> lines = file_lines(out / file);
    const auto rows = read_geosoft_rows(lines);
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& row : rows) {
      const double base = map ? 5000 : 0;
      const double c1 = number_in_file(row.at("C1X")) - base;
      const auto* it = std::find_if(std::begin(stored), std::end(stored),
                                    [&](const auto& s) { return s.c1 == c1; });
      ASSERT_NE(it, std::end(stored)) << row.at("C1X");
      const std::pair<std::string, double> positions[] = {{"C2X", base + it->c1 - 0.25},
                                                          {"P1X", base + it->c1 + 0.25},
                                                          {"P2X", base + it->c1 + 0.5},
                                                          {"RxDipole", 0.25}};
      for (const auto& [name, value] : positions)
        EXPECT_EQ(number_in_file(row.at(name)), value) << name << " " << row.at(name);
      if (map) {
        EXPECT_EQ(number_in_file(row.at("C2")), it->c1 - 0.25) << row.at("C2");
      }
      const double amperes = it->milliamperes / 1000;
      EXPECT_NEAR(number_in_file(row.at("I")), amperes, amperes * 5e-6) << row.at("I");
    }
  }
}

TEST_F(ExchangeFilesTest, AGradientAllLinesFileHasOneTitle) {
  test_choices().condition.current_survey_type = 3;
  reading("100N", "100N", 0, {{"SurveyType", Value(3)}});
  reading("200N", "200N", 0, {{"SurveyType", Value(3)}});
  test_options().use_elevations = 0;
  test_options().separate_lines = 1;
  prompt_->queue_input((out / (database_base() + "_all.dat")).string());
  ASSERT_EQ(export_lines(Code::GeosoftAmira, std::nullopt), OutputStatus::Written);
  std::vector<std::string> all = file_lines(out / (database_base() + "_all.dat"));
  ASSERT_EQ(all.size(), 7u);
  EXPECT_EQ(all[0].rfind("IP DATA FROM : ", 0), 0u);
  EXPECT_EQ(all[1].rfind("LINE: 100N ARRAY:Grad", 0), 0u);
  EXPECT_EQ(all[4].rfind("LINE: 200N ARRAY:Grad", 0), 0u);
  // Each line's own file has its title.
  EXPECT_EQ(file_lines(out / "Rx200N_Tx200N.dat")[0].rfind("IP DATA FROM : ", 0), 0u);
  // ESF likewise writes the title and line header of a gradient survey once.
  ASSERT_EQ(export_lines(Code::AsegEsf, std::nullopt), OutputStatus::Written);
  all = file_lines(out / (database_base() + "_all.esf"));
  int titles = 0;
  for (const std::string& l : all) titles += l.rfind("VER:0001 ", 0) == 0;
  EXPECT_EQ(titles, 1);
}

}  // namespace
}  // namespace orvex::output
