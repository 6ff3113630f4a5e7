// Header items of TEM files: keywords with their aliases set header fields, an empty or
// invalid value shows the keyword's own message, configuration words are normalised and
// the loop geometry comes from LSIDE, LOOPAREA or four loop vertices.
#include "tem_reader_test_support.h"

#include "import/tem/tem_header_items.h"
#include "import/tem/tem_text.h"

#include <functional>

namespace orvex::import::testing {
namespace {

using TemHeaderCheck = std::function<void(const TemImportState&)>;

struct TemHeaderCase {
  const char* line;
  std::vector<std::string> messages;
  TemHeaderCheck check;
};

class TemHeaderItemsTest : public TemReaderTest {};

TEST_F(TemHeaderItemsTest, ItemsSetFieldsOrShowTheirMessage) {
  const std::vector<TemHeaderCase> cases = {
      {"CONFIG=FIX", {}, [](auto& s) { EXPECT_EQ(s.tem_header.configuration, "FIXEDLOOP"); }},
      {"TYPE:srx-loop", {}, [](auto& s) { EXPECT_EQ(s.tem_header.configuration, "FIXEDLOOP"); }},
      {"LAYOUT=induction", {}, [](auto& s) { EXPECT_EQ(s.tem_header.configuration, "INLOOP"); }},
      {"CONFIG=SLN", {}, [](auto& s) { EXPECT_EQ(s.tem_header.configuration, "SLINGRAM"); }},
      {"CONFIG=drill", {}, [](auto& s) { EXPECT_EQ(s.tem_header.configuration, "DOWNHOLE"); }},
      {"CONFIG=abc", {}, [](auto& s) { EXPECT_EQ(s.tem_header.configuration, "ABC"); }},
      // A blank inside the value cuts it: the rest is an item of its own, matching nothing.
      {"CONFIG=moving loop",
       {"Loop number is not correctly defined"},
       [](auto& s) { EXPECT_EQ(s.tem_header.configuration, "MOVINGLOOP"); }},
      {"DELAY", {"DELAY is invalid "}, [](auto& s) { EXPECT_EQ(s.tem_header.delay, 7.0f); }},
      {"DELAY=", {}, [](auto& s) { EXPECT_EQ(s.tem_header.delay, 7.0f); }},
      {"DEL=0.25", {}, [](auto& s) { EXPECT_EQ(s.tem_header.delay, 0.25f); }},
      {"DELAY=x1", {"DELAY is invalid x1"}, [](auto& s) { EXPECT_EQ(s.tem_header.delay, 7.0f); }},
      {"CURR=abc", {}, [](auto& s) { EXPECT_EQ(s.tem_header.tx_current, 3.0f); }},
      {"CURRENT=12.5", {}, [](auto& s) { EXPECT_EQ(s.tem_header.tx_current, 12.5f); }},
      {"AZIM=x",
       {"Azimuth is not correctly defined"},
       [](auto& s) { EXPECT_EQ(s.tem_header.azimuth, 0.0f); }},
      {"azimuth=45", {}, [](auto& s) { EXPECT_EQ(s.tem_header.azimuth, 45.0f); }},
      {"WIDTH=w", {"WIDTH is invalid w"}, [](auto&) {}},
      {"CHANNELFILE=", {}, [](auto& s) { EXPECT_EQ(s.tem_channel_file, ""); }},
      {"CHANNELFILE=C:\\data\\my loops\\L 100.chn LINE=200N",
       {},
       [](auto& s) {
         EXPECT_EQ(s.tem_channel_file, "C:\\data\\my loops\\L 100.chn");
         EXPECT_EQ(s.tem_header.line, "200N");
       }},
      {"LINE:100 STN=250 EAST=5000 NORTH=7000.5 ELEV=320",
       {},
       [](auto& s) {
         EXPECT_EQ(s.tem_header.line, "100");
         EXPECT_EQ(s.tem_header.station, "250");
         EXPECT_EQ(s.tem_header.easting, 5000.0f);
         EXPECT_EQ(s.tem_header.northing, 7000.5f);
         EXPECT_EQ(s.tem_header.elevation, 320.0f);
       }},
      // A value written after a blank is lost without a word.
      {"PROJECT: Alpha", {}, [](auto& s) { EXPECT_EQ(s.tem_header.project, ""); }},
      {"INST=SIROTEM3 F=early",
       {},
       [](auto& s) {
         EXPECT_EQ(s.tem_header.instrument, "SIROTEM3");
         EXPECT_EQ(s.tem_header.frequency_text, "early");
       }},
      {"C=Z COMPONENT=x c=z",
       {},
       [](auto& s) {
         EXPECT_EQ(s.tem_components, (std::vector<std::string>{"Z", "x"}));
       }},
      {"C", {"Component is not correctly defined"}, [](auto&) {}},
      {"DATE=150397", {}, [](auto& s) { EXPECT_EQ(s.tem_header.date, 35504.0); }},  // 15 March 1997
      {"DATE=991399", {}, [](auto& s) { EXPECT_EQ(s.tem_header.date, 0.0); }},
      {"DATE=310297", {}, [](auto& s) { EXPECT_EQ(s.tem_header.date, 0.0); }},
      {"DATE=29029612", {}, [](auto& s) { EXPECT_EQ(s.tem_header.date, 35124.0); }},
      {"LOOPAREA=-400",
       {"Tx area is not correctly defined"},
       [](auto& s) { EXPECT_EQ(s.tem_header.loop_side_x, 0.0f); }},
      {"DATE", {"Date is not correctly defined"}, [](auto&) {}},
      {"YCOLLAR=n ZCOLLAR=m XCOLLAR=q",
       {"Y collar location is not correctly defined", "Z collar location is not correctly defined",
        "X collar location is not correctly defined"},
       [](auto&) {}},
      {"NCH=twenty", {"Number of times is not correctly defined"}, [](auto&) {}},
      {"CH1=3 CHX UNKNOWN=4", {}, [](auto&) {}},
      {"RAMP=0.1 RISETIME=0.2 OFFTIME=10 ONTIME=12 INIT=0.05 RXAREA=100",
       {},
       [](auto& s) {
         EXPECT_EQ(s.tem_header.turn_off_time, 0.1f);
         EXPECT_EQ(s.tem_header.turn_on_time, 0.2f);
         EXPECT_EQ(s.tem_header.off_time, 10.0f);
         EXPECT_EQ(s.tem_header.on_time, 12.0f);
         EXPECT_EQ(s.tem_header.initial_delay, 0.05f);
         EXPECT_EQ(s.tem_header.rx_area, 100.0f);
       }},
      {"LV5Q=10",
       {"LV5Qloop vertex location is not correctly defined: must end in X, Y or Z"},
       [](auto& s) { EXPECT_EQ(s.tem_header.max_vertex, 0); }},
      {"LV1X=abc",
       {"LV1Xloop vertex location is not correctly defined"},
       [](auto& s) { EXPECT_EQ(s.tem_header.max_vertex, 0); }},
  };
  for (const TemHeaderCase& c : cases) {
    SCOPED_TRACE(c.line);
    reset_tem_import_state();
    clear_shown();
    TemImportState& s = tem_import_state();
    s.tem_header.delay = 7;
    s.tem_header.tx_current = 3;
    parse_tem_header_line(c.line);
    EXPECT_EQ(shown_texts(), c.messages);
    c.check(s);
  }
}

TEST_F(TemHeaderItemsTest, LoopGeometry) {
  struct LoopCase {
    const char* line;
    float side_x, side_y, area, centre_x, centre_y;
  };
  const LoopCase cases[] = {
      {"LV1X=0 LV1Y=0 LV2X=200 LV2Y=0 LV3X=200 LV3Y=100 LV4X=0 LV4Y=100 LSIDE=50 LOOPAREA=9", 200,
       100, 20000, 100, 50},
      {"LOOPAREA=400", 20, 20, 400, 0, 0},
      {"LSIDE=30", 30, 30, 0, 0, 0},
      {"LSIDE=30 TXAREA=400", 30, 30, 400, 0, 0},
      // Three vertices are no rectangle: the keyword values stand.
      {"LV1X=0 LV2X=200 LV3Y=100 LSIDE=25", 25, 25, 0, 0, 0},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.line);
    reset_tem_import_state();
    parse_tem_header_line(c.line);
    apply_tem_loop_rectangle();
    const TemHeader& h = tem_import_state().tem_header;
    EXPECT_FLOAT_EQ(h.loop_side_x, c.side_x);
    EXPECT_FLOAT_EQ(h.loop_side_y, c.side_y);
    EXPECT_FLOAT_EQ(h.loop_area, c.area);
    EXPECT_FLOAT_EQ(h.loop_centre_x, c.centre_x);
    EXPECT_FLOAT_EQ(h.loop_centre_y, c.centre_y);
  }
  EXPECT_TRUE(shown_texts().empty());
}

TEST_F(TemHeaderItemsTest, LimitsAndUnconvertibleGainEndTheRead) {
  struct LimitCase {
    const char* line;
    const char* failure_part;
  };
  const LimitCase cases[] = {
      {"GAIN=abc", "abc"},
      {"LV33X=5", "LV33X"},
      {"LV-1X=5", "LV-1X"},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.line);
    reset_tem_import_state();
    try {
      parse_tem_header_line(c.line);
      ADD_FAILURE() << "no failure";
    } catch (const TemReadFailure& failure) {
      EXPECT_NE(std::string(failure.what()).find(c.failure_part), std::string::npos);
    }
  }
  reset_tem_import_state();
  for (int i = 1; i <= kMaxTemComponents; ++i) add_tem_component("K" + std::to_string(i));
  add_tem_component("k64");  // known already, in another letter case
  EXPECT_EQ(tem_import_state().tem_components.size(), 64u);
  EXPECT_THROW(add_tem_component("K65"), TemReadFailure);
  EXPECT_EQ(tem_import_state().tem_components.size(), 64u);
}

TEST_F(TemHeaderItemsTest, ConfigurationWords) {
  const std::pair<const char*, const char*> cases[] = {
      {"coincident", "COINCIDENT"}, {"borehole", "DOWNHOLE"}, {"xdhr", "DOWNHOLE"},
      {"Down", "DOWNHOLE"},         {"Moving", "MOVINGLOOP"}, {"xilr", "INLOOP"},
      {"fixed", "FIXEDLOOP"},       {"sln2", "SLINGRAM"},     {"central", "CENTRAL"},
  };
  for (const auto& [value, word] : cases) EXPECT_EQ(tem_configuration_word(value), word) << value;
}

}  // namespace
}  // namespace orvex::import::testing
