// What the selection lists, boxes and buttons do when chosen: the variables they record,
// the reloads and redraws, the sense list rebuilt per array type and the captions.
#include "../support/node_display_test_support.h"

#include "display/selection/selection_handlers.h"
#include "display/updating_scope.h"

namespace orvex::display::testing {
namespace {

class SelectionHandlersTest : public NodeDisplayTest {
 protected:
  // Readings of line 100N at plot points 10 and 20 (one level), then the line shown.
  void show_two_cells(int32_t survey_type = 1, Columns extra = {}) {
    for (double point : {10.0, 20.0}) {
      Columns columns{{"PlotPoint", Value(point)},
                      {"SurveyType", Value(survey_type)},
                      {"TxFreq", Value(0.3)},
                      {"Gain", Value(1.0)}};
      columns.insert(columns.end(), extra.begin(), extra.end());
      display_reading(lines_[0], columns);
    }
    show(3);
  }
  // Puts the point on the second cell.
  void move_point() {
    v().current_plot_point = 2;
    v().current_level = 1;
  }
};

TEST_F(SelectionHandlersTest, WhileUpdatingAListOnlyRecordsItsChoice) {
  struct Case {
    const char* what;
    ListControl DisplayControls::*list;
    std::vector<ListEntry> entries;
    std::function<void()> check;
  } cases[] = {
      {"component",
       &DisplayControls::Combo_component,
       {{"All Components"}, {" Ex "}},
       [this] {
         EXPECT_EQ(v().display_component, 1);
         EXPECT_EQ(v().display_component_text, " Ex ");
       }},
      {"file",
       &DisplayControls::Combo_file_list,
       {{"All Files", 0}, {"a.dat", 17}},
       [this] {
         EXPECT_EQ(v().selected_file_id, 17);
         EXPECT_EQ(v().selected_file_name, "a.dat");
         EXPECT_EQ(v().selected_file_index, 1);
       }},
      {"frequency",
       &DisplayControls::Combo_frequency,
       {{"All", 0}, {"0.3", 0.30000001192092896}},
       [this] { EXPECT_EQ(v().selected_frequency, 0.30000001192092896); }},
      {"sense",
       &DisplayControls::Combo_reading_sense,
       {{"All", 0}, {" C>P", -1}},
       [this] { EXPECT_EQ(v().selected_reading_sense, -1); }},
      {"dipole",
       &DisplayControls::Combo_Rx_dipole,
       {{"All Dipoles"}, {"10.0", 10.04}},
       [this] {
         EXPECT_EQ(v().selected_rx_dipole, 10.04) << "the exact length, not its text";
         EXPECT_EQ(v().selected_rx_dipole_index, 1);
       }},
      {"window set",
       &DisplayControls::Combo_time_windows,
       {{"All Time Windows", 0}, {"4: A", 4}},
       [this] { EXPECT_EQ(v().selected_time_windows, 4); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ListControl& list = c().*k.list;
    list.clear();
    for (const ListEntry& e : k.entries) list.add(e.text, e.data);
    sql() = "untouched";
    UpdatingScope updating;
    list.select(1);
    k.check();
    EXPECT_EQ(sql(), "untouched");
    EXPECT_TRUE(panels_[0].calls.empty() || panels_[0].calls.back() != "scale");
  }
}

TEST_F(SelectionHandlersTest, AReloadKeepsThePointForFrequencyAlwaysAndForTemOnly) {
  struct Case {
    const char* what;
    int32_t survey_type;
    ListControl DisplayControls::*list;
    bool kept;
  } cases[] = {
      {"TEM file", 4, &DisplayControls::Combo_file_list, true},
      {"TEM window set", 4, &DisplayControls::Combo_time_windows, true},
      {"frequency", 1, &DisplayControls::Combo_frequency, true},
      {"file", 1, &DisplayControls::Combo_file_list, false},
      {"dipole", 1, &DisplayControls::Combo_Rx_dipole, false},
      {"component", 1, &DisplayControls::Combo_component, false},
      {"window set", 1, &DisplayControls::Combo_time_windows, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    db().Execute("DELETE FROM [Readings Data Table]");
    show_two_cells(k.survey_type);
    ASSERT_EQ(v().display_reading_count, 2);
    move_point();
    refreshes_.clear();
    (c().*k.list).select(0);
    EXPECT_EQ(v().current_plot_point, k.kept ? 2 : 1);
    ASSERT_FALSE(refreshes_.empty());
    EXPECT_TRUE(refreshes_.back());
  }
}

TEST_F(SelectionHandlersTest, TheArrayListRebuildsTheSenseListWhileTheListsAreFilled) {
  struct Case {
    const char* what;
    int32_t survey_type;
    Columns per_reading[2];
    std::string remembered;
    std::string query, label, view_entry;
    std::vector<std::string> texts;
    std::vector<double> data;
    std::string chosen;
  } cases[] = {
      {"TEM gains",
       4,
       {{{"Gain", Value(8.0)}}, {{"Gain", Value(2.0)}}},
       "8",
       "Select DISTINCT Gain FROM [CurReading] WHERE Gain>0 ORDER BY Gain;",
       "Gain",
       "Decay",
       {"All", "2", "8"},
       {0, 2, 8},
       "8"},
      {"CSEM components",
       10,
       {{{"Component", Value("Ez")}}, {{"Component", Value("Hz")}}},
       "Ez",
       "Select DISTINCT Component FROM [CurReading] ORDER BY Component;",
       "Comp",
       "Spectral",
       {"All", "Ez", "Hz"},
       {0, 3, 0},
       "Ez"},
      {"senses",
       1,
       {{{"ReadingSense", Value(-1)}}, {{"ReadingSense", Value(0)}}},
       " Overlap",
       "Select DISTINCT ReadingSense FROM [CurReading] ORDER BY ReadingSense;",
       "Sense",
       "Decay",
       {"All", " C>P", " Overlap"},
       {0, -1, 0},
       " Overlap"},
      {"a remembered sense the list lacks",
       1,
       {{{"ReadingSense", Value(1)}}, {{"ReadingSense", Value(1)}}},
       " Overlap",
       "Select DISTINCT ReadingSense FROM [CurReading] ORDER BY ReadingSense;",
       "Sense",
       "Decay",
       {"All", " C<P"},
       {0, 1},
       "All"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    db().Execute("DELETE FROM [Readings Data Table]");
    for (const Columns& columns : k.per_reading) {
      Columns all = columns;
      all.emplace_back("SurveyType", Value(k.survey_type));
      display_reading(lines_[0], all);
    }
    show(3);
    ListControl& sense = c().Combo_reading_sense;
    sense.clear();
    sense.add(k.remembered);
    UpdatingScope updating;
    sense.select(0);
    c().Combo_array.clear();
    c().Combo_array.add("type", k.survey_type);
    c().Combo_array.select(0);
    EXPECT_EQ(sql(), k.query);
    EXPECT_EQ(c().Label_reading_sense, k.label);
    EXPECT_EQ(c().Combo_view.entry(1).text, k.view_entry);
    EXPECT_EQ(texts(sense), k.texts);
    std::vector<double> data;
    for (const auto& e : sense.entries()) data.push_back(e.data);
    EXPECT_EQ(data, k.data);
    EXPECT_EQ(sense.text(), k.chosen);
    EXPECT_EQ(c().Label_SD, k.survey_type == 4 ? "Mag" : " Vp");
    EXPECT_EQ(c().Check_hide_merge_visible, k.survey_type == 4);
  }
  EXPECT_TRUE(shown().empty()) << "a TEM rebuild shows no message";
}

TEST_F(SelectionHandlersTest, TheDataTypeSwitchesTheCaptions) {
  show_two_cells();
  c().Combo_data_type.clear();
  c().Combo_data_type.add("Time Domain", 1);
  c().Combo_data_type.add("CR", 2);
  UpdatingScope updating;
  c().Combo_data_type.select(1);
  EXPECT_EQ(c().Label_Mx,
            (std::array<std::string, 5>{"Phz", "", "Phz Error", "Phz Model", "Phz Obs"}));
  EXPECT_EQ(c().menu_recalc_data[2], "Phz");
  EXPECT_EQ(c().menu_threshold_value[1], "Mag < threshold");
  EXPECT_EQ(c().menu_threshold_value[2], "Abs(Mag) < threshold");
  EXPECT_EQ(c().menu_threshold_value[8], "Phz <= 0");
  EXPECT_TRUE(c().Combo_cr_plot_visible);
  EXPECT_EQ(c().Combo_cr_plot.index(), 0);
  c().Combo_data_type.select(0);
  EXPECT_EQ(c().Label_Mx,
            (std::array<std::string, 5>{"Mx", "", "Mx Target Error", "Mx Model", "Mx Obs"}));
  EXPECT_EQ(c().menu_recalc_data[2], "Mx");
  EXPECT_EQ(c().menu_threshold_value[1], "Vp < threshold");
  EXPECT_EQ(c().menu_threshold_value[2], "Abs(Vp) < threshold");
  EXPECT_EQ(c().menu_threshold_value[8], "Mx <= 0");
  EXPECT_FALSE(c().Combo_cr_plot_visible);
}

TEST_F(SelectionHandlersTest, SecondLineListsBindTheNameAndStandBesideOnlyWithChoices) {
  struct Case {
    std::array<ListControl, 2> DisplayControls::*lists;
    const char* first_column;
    const char* second_column;
    std::vector<const char*> seconds;
    bool beside;
  } cases[] = {
      {&DisplayControls::Combo_Rx_line, "RxLine", "Rx2Line", {"A", "B"}, true},
      {&DisplayControls::Combo_Rx_line, "RxLine", "Rx2Line", {"A"}, false},
      {&DisplayControls::Combo_Tx_line, "TxLine", "Tx2Line", {"C", "D"}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.second_column) + " " + std::to_string(k.seconds.size()));
    db().Execute("DELETE FROM [Readings Data Table]");
    for (const char* second : k.seconds)
      display_reading(lines_[0], {{"RxLine", Value("O'Brien")},
                                  {"TxLine", Value("O'Brien")},
                                  {"Rx2Line", Value(second)},
                                  {"Tx2Line", Value(second)}});
    show(3);
    auto& lists = c().*k.lists;
    UpdatingScope updating;
    lists[1].select(lists[1].count() - 1);
    lists[0].select(0);
    EXPECT_EQ(lists[0].text(), "O'Brien");
    EXPECT_NE(sql().find(std::string(k.first_column) + " = ?"), std::string::npos) << sql();
    std::vector<std::string> expected{"All"};
    expected.insert(expected.end(), k.seconds.begin(), k.seconds.end());
    EXPECT_EQ(texts(lists[1]), expected);
    EXPECT_EQ(lists[1].index(), 0);
    const bool rx = k.lists == &DisplayControls::Combo_Rx_line;
    EXPECT_EQ((rx ? v().selected_rx_lines : v().selected_tx_lines)[1], "");
    EXPECT_EQ(rx ? c().Combo_Rx_line_1_visible : c().Combo_Tx_line_1_visible, k.beside);
    const auto& widths = rx ? c().Combo_Rx_line_width : c().Combo_Tx_line_width;
    EXPECT_EQ(widths[0], k.beside ? c().Combo_data_type_width : c().Combo_array_width);
  }
}

TEST_F(SelectionHandlersTest, ModeListsRedrawOnlyOnAChange) {
  struct Case {
    ListControl DisplayControls::*list;
    int32_t view::ViewState::*mode;
  } cases[] = {
      {&DisplayControls::Combo_cr_plot, &view::ViewState::cr_plot_mode},
      {&DisplayControls::Combo_display_diagonal, &view::ViewState::diagonal_highlight_mode}};
  for (const Case& k : cases) {
    v().*k.mode = 0;
    refreshes_.clear();
    (c().*k.list).select(0);
    EXPECT_TRUE(refreshes_.empty());
    v().decay_graph_valid = true;
    (c().*k.list).select(2);
    EXPECT_EQ(v().*k.mode, 2);
    EXPECT_EQ(refreshes_, std::vector<bool>{false});
    EXPECT_EQ(v().decay_graph_valid, k.mode != &view::ViewState::cr_plot_mode)
        << "the graph mode redraws the decay graph";
  }
}

// The lists' handlers come with the controls: after a reset, with nothing installed, a
// choice is recorded and redrawn as before, by the display's own redraw.
TEST_F(SelectionHandlersTest, TheListsKeepTheirHandlersThroughAResetWithNothingInstalled) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    reset_node_display_state();
    // The reset empties the controls; the display draws into the recording panels again.
    c().panels = {&panels_[0], &panels_[1]};
    for (ListControl* list : {&c().Combo_view, &c().Combo_cr_plot, &c().Combo_file_list,
                              &c().Combo_coordinates, &c().Combo_Rx_line[1]})
      EXPECT_TRUE(list->on_click);
    for (const char* kind : {"Spectral", "Phase", "Magnitude"}) c().Combo_cr_plot.add(kind);
    v().cr_plot_mode = 0;
    refreshes_.clear();
    for (auto& p : panels_) p.calls.clear();
    c().Combo_cr_plot.select(2);
    EXPECT_EQ(v().cr_plot_mode, 2);
    EXPECT_TRUE(refreshes_.empty()) << "the test's redraw is not in the handlers any more";
    // One redraw without a new grid: every panel drawn once for the current point.
    for (auto& p : panels_) EXPECT_EQ(update_calls(p), std::vector<std::string>{"update 0"});
  }
}

TEST_F(SelectionHandlersTest, TheShowListButtonAlternatesAndTellsWhatItWillDo) {
  show_list_clicked();
  EXPECT_EQ(c().Command_show_list, "Show Line List");
  EXPECT_EQ(c().Command_show_list_tooltip,
            "Click on the button to show the normal data selection options");
  EXPECT_FALSE(c().Frame_select_data_visible);
  show_list_clicked();
  EXPECT_EQ(c().Command_show_list, "Show File List");
  EXPECT_EQ(c().Command_show_list_tooltip,
            "Click on the button to show the list of files for the currently displayed data");
  EXPECT_TRUE(c().Frame_select_data_visible);
}

TEST_F(SelectionHandlersTest, SiteMapBoxesMarkTheMapAndRedraw) {
  int16_t& drawn = processing::processing_state().site_map.site_map_drawn;
  struct Case {
    const char* what;
    std::function<void()> click;
    bool while_updating;
  } cases[] = {{"display value", display_value_clicked, true},
               {"hide plot points", hide_plotpoints_clicked, true},
               {"links", show_links_clicked, true},
               {"elevation", show_elev_clicked, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    drawn = -1;
    s().display_updating = true;
    k.click();
    s().display_updating = false;
    EXPECT_EQ(drawn, k.while_updating ? 0 : -1);
  }
  panels_[0].section = 3;
  display_value_clicked();
  EXPECT_EQ(v().display_colour_section, 3);
  EXPECT_EQ(v().display_colour_index, 103);
}

}  // namespace
}  // namespace orvex::display::testing
