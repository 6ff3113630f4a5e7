// The texts of the 2-D exports' queries: the selection condition of a line pair from the
// window's choices, the line-pair list and the reading query of each writer.
#include "twod_export_test_support.h"
#include "press_options_test_support.h"

#include "export/twod/twod_selection.h"

#include "dao/layer_state.h"
#include "db/db_helpers.h"

#include <functional>

namespace orvex::output {
namespace {

using kestrine::dao::Value;
using twod_testing::TwoDExportTest;

class TwoDClauseTest : public TwoDExportTest {
 public:
  BoundCondition bound(TwoDWriterKind writer = TwoDWriterKind::Davo2z, std::string nodes = {},
                       std::string_view tx = "100N", std::string_view rx = "100N") {
    TwoDClauseInputs in;
    in.writer = writer;
    in.options = test_options();
    in.choices = &test_choices();
    in.node_list = std::move(nodes);
    const OutputWindowState& s = output_window_state();
    in.clip = clip_window(s.clip_min_x, s.clip_max_x, s.clip_min_y, s.clip_max_y);
    return twod_selection_clause(in, tx, rx);
  }
  std::string clause(TwoDWriterKind writer = TwoDWriterKind::Davo2z, std::string nodes = {},
                     std::string_view tx = "100N", std::string_view rx = "100N") {
    return bound(writer, std::move(nodes), tx, rx).text;
  }
  SelectionConditionInputs& window() { return test_choices().condition; }
};

const char* const kPair = " AND TxLine = ? AND RxLine = ?";

std::vector<std::string> bound_texts(const BoundCondition& c) {
  std::vector<std::string> texts;
  for (const Value& v : c.values) texts.push_back(v.as_text());
  return texts;
}

TEST_F(TwoDClauseTest, OptionsGiveTheirExactFragments) {
  struct Case {
    const char* name;
    std::function<void(TwoDClauseTest&)> set;
    std::string expected;
  };
  const std::string base = "DataType = 1 AND SurveyType = 1";
  const Case cases[] = {
      {"all IP types", [](TwoDClauseTest& t) { t.window().current_survey_type = 0; },
       std::string("DataType = 1 AND SurveyType <> 4") + kPair},
      {"gradient ignores the sense",
       [](TwoDClauseTest& t) {
         t.window().current_survey_type = 3;
         t.window().data_sense_chosen = true;
         t.window().data_sense_data = 1;
       },
       std::string("DataType = 1 AND SurveyType = 3") + kPair},
      {"sense C<P",
       [](TwoDClauseTest& t) {
         t.window().data_sense_chosen = true;
         t.window().data_sense_data = 1;
       },
       base + " AND ReadingSense > 0" + kPair},
      {"sense overlap, frequency domain",
       [](TwoDClauseTest& t) {
         t.window().current_data_type = 2;
         t.window().current_survey_type = 8;
         t.window().data_sense_chosen = true;
         t.window().data_sense_data = 0;
       },
       std::string("DataType = 2 AND SurveyType = 8 AND ReadingSense = 0") + kPair},
      {"sense C>P on pole-dipole",
       [](TwoDClauseTest& t) {
         t.window().current_survey_type = 2;
         t.window().data_sense_chosen = true;
         t.window().data_sense_data = -1;
       },
       std::string("DataType = 1 AND SurveyType = 2 AND ReadingSense < 0") + kPair},
      {"the All item adds nothing",
       [](TwoDClauseTest& t) {
         t.window().data_sense_chosen = true;
         t.window().data_sense_data = -999;
       },
       base + kPair},
      {"one dipole", [](TwoDClauseTest&) { test_options().rx_dipole = 50; },
       base + kPair + " AND RxDipole =  50"},
      {"two dipoles",
       [](TwoDClauseTest& t) {
         test_options().rx_dipole = 50;
         t.window().selected_dipole_count = 2;
         t.window().dipole_values = {25, 50, 100};
         t.window().dipole_selected = {false, true, true};
       },
       base + kPair + " AND (RxDipole =  50 OR RxDipole =  100)"},
      {"limits",
       [](TwoDClauseTest&) {
         test_options().min_n_level = 0.5f;
         test_options().max_n_level = 6;
         test_options().min_pseudodepth = 12.5f;
         test_options().max_pseudodepth = 300;
       },
       base + kPair + " AND NLevel >=  .5 AND NLevel <=  6 AND PseudoDepth >=  12.5" +
           " AND PseudoDepth <=  300"},
      {"clip in local coordinates",
       [](TwoDClauseTest&) {
         test_options().clip_to_limits = -1;
         OutputWindowState& s = output_window_state();
         s.clip_min_x = 1000, s.clip_max_x = 2000, s.clip_min_y = 0, s.clip_max_y = 400;
       },
       base + kPair + " AND Abs(PlotPointX - 1500.0) < 500.0 And Abs(PlotPointY - 200.0) < 200.0"},
      {"clip in map coordinates",
       [](TwoDClauseTest&) {
         test_options().clip_to_limits = -1;
         test_options().coordinate_mode = 1;
         OutputWindowState& s = output_window_state();
         s.clip_min_x = 1000, s.clip_max_x = 2000, s.clip_min_y = 0, s.clip_max_y = 400;
       },
       base + kPair +
           " AND Abs(MapPlotPointX - 1500.0) < 500.0 And Abs(MapPlotPointY - 200.0) < 200.0"},
      {"no clip through the output transform",
       [](TwoDClauseTest&) {
         test_options().clip_to_limits = -1;
         test_options().coordinate_mode = 1;
         test_choices().use_output_transform = -1;
       },
       base + kPair},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_output_window_state();
    reset_press_options_test();
    test_choices() = SelectionChoices{};
    window().current_data_type = 1;
    window().current_survey_type = 1;
    c.set(*this);
    EXPECT_EQ(clause(), c.expected);
  }
}

TEST_F(TwoDClauseTest, WritersDifferInNodesSenseAndPair) {
  window().data_sense_chosen = true;
  window().data_sense_data = 1;
  EXPECT_EQ(clause(TwoDWriterKind::Res2d, "5,7"),
            std::string("DataType = 1 AND SurveyType = 1 AND ReadingSense > 0") + kPair +
                " AND Owner IN(5,7)");
  // The R2 writer: no node condition, and the sense only for pole-dipole and dipole-pole.
  EXPECT_EQ(clause(TwoDWriterKind::Ondrel, "5,7"),
            std::string("DataType = 1 AND SurveyType = 1") + kPair);
  TwoDClauseInputs in;
  in.writer = TwoDWriterKind::Ondrel;
  in.options = test_options();
  in.choices = &test_choices();
  in.pair_fragment = false;
  const BoundCondition one_pass = twod_selection_clause(in, "DH1", "DH2");
  EXPECT_EQ(one_pass.text, "DataType = 1 AND SurveyType = 1");
  EXPECT_TRUE(one_pass.values.empty());
  // The names are values, as they stand: the transmitter's first.
  const BoundCondition named = bound(TwoDWriterKind::Davo2z, {}, "O'Hare", "R");
  EXPECT_EQ(named.text,
            std::string("DataType = 1 AND SurveyType = 1 AND ReadingSense > 0") + kPair);
  EXPECT_EQ(bound_texts(named), (std::vector<std::string>{"O'Hare", "R"}));
}

TEST_F(TwoDClauseTest, QueriesOrderAndRepeatThePair) {
  struct Case {
    TwoDWriterKind writer;
    int32_t survey_type;
    bool swap;
    const char* expected;
  };
  const Case cases[] = {
      {TwoDWriterKind::Davo2z, 4, true, " SELECT * FROM [Readings Data Table] WHERE C ORDER BY P1"},
      {TwoDWriterKind::Davo2z, 1, true,
       " SELECT * FROM [Readings Data Table] WHERE C ORDER BY P1,C1"},
      {TwoDWriterKind::Davo2z, 1, false,
       " SELECT * FROM [Readings Data Table] WHERE C ORDER BY C1,P1"},
      {TwoDWriterKind::Res2d, 1, true,
       "SELECT * FROM [Readings Data Table] WHERE TxLine = ? AND RxLine = ? AND C ORDER BY "
       "C1,P1"},
      {TwoDWriterKind::Ondrel, 4, false,
       " SELECT * FROM [Readings Data Table] WHERE C ORDER BY P1"},
  };
  const BoundCondition clause{"C", {Value("v")}};
  for (const Case& c : cases) {
    const BoundCondition q =
        twod_reading_query(c.writer, clause, "T'x", "R", c.survey_type, c.swap);
    EXPECT_EQ(q.text, c.expected);
    // The Res2dinv query names the pair ahead of the condition's own values.
    const std::vector<std::string> values = c.writer == TwoDWriterKind::Res2d
                                                ? std::vector<std::string>{"T'x", "R", "v"}
                                                : std::vector<std::string>{"v"};
    EXPECT_EQ(bound_texts(q), values);
  }
  EXPECT_EQ(twod_line_pair_query(TwoDWriterKind::Davo2z, "5,7"),
            "SELECT DISTINCT RxLine,RxLineNumber,TxLine,TxLineNumber FROM [Readings Data Table] "
            "WHERE Owner IN(5,7) ORDER BY RxLineNumber,TxLineNumber");
  EXPECT_EQ(twod_line_pair_query(TwoDWriterKind::Res2d, "5,7"),
            "SELECT DISTINCT RxLine,RxLineNumber,TxLine,TxLineNumber FROM [Readings Data Table] "
            "ORDER BY RxLineNumber,TxLineNumber");
}

// Labels imported from instrument files, quotes and a NUL among them, select their own
// readings and nothing else, through every writer's query.
TEST_F(TwoDClauseTest, TheQueriesRunOnTheDatabaseWhateverTheLabels) {
  const std::string nul("100N\0X", 6);
  const std::string injected = "x' OR '1'='1";
  reading(0);
  for (const std::string& label : {std::string("O'Hare"), nul, injected})
    reading(0, {{"TxLine", Value(label)}, {"RxLine", Value(label)}});
  reading(0, {{"TxLine", Value("100n")}, {"RxLine", Value("100n")}});
  reading(0, {{"RxDipole", Value(50.0)}});
  test_options().rx_dipole = 25;
  test_options().min_n_level = 0.5f;
  db().Execute("UPDATE [Readings Data Table] SET NLevel = 1");
  struct Case {
    std::string line;
    int64_t rows;
  };
  // Text compares without regard to case, as the database always did: "100n" is 100N;
  // the reading of dipole 50 is left out.
  const Case cases[] = {{"100N", 2}, {"O'Hare", 1}, {nul, 1}, {injected, 1}, {"200N", 0}};
  for (const TwoDWriterKind writer : {TwoDWriterKind::Davo2z, TwoDWriterKind::Res2d}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.line);
      const BoundCondition q =
          twod_reading_query(writer, bound(writer, "1", c.line, c.line), c.line, c.line, 1, false);
      auto rs = db::open_kept(db(), q.text, q.values);
      EXPECT_EQ(kestrine::dao::layer_state().current_sql, q.text);
      int64_t n = 0;
      for (; !rs.IsEOF(); rs.MoveNext()) {
        EXPECT_EQ(rs.Fields("RxLine").value().as_text().size(), c.line.size());
        ++n;
      }
      EXPECT_EQ(n, c.rows);
    }
  }
}

}  // namespace
}  // namespace orvex::output
