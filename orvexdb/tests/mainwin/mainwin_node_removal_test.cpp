// Removing nodes, readings of one kind and data files from the survey tree.
#include "../support/survey_tree_command_test_support.h"

#include "mainwin/node_commands/node_removal.h"
#include "view/view_state.h"

namespace orvex::mainwin::testing {
namespace {

constexpr const char* kDeleted = "The specified data has been deleted";
constexpr const char* kNoData = "There is no data to delete";

class NodeRemovalTest : public SurveyTreeCommandTest {
 protected:
  void SetUp() override {
    SurveyTreeCommandTest::SetUp();
    a_ = add_line("Line 100N", kDipoleDipoleId);
    b_ = add_line("Line 200N", kDipoleDipoleId);
    other_ = add_line("Line 300N", kPoleDipoleId);
  }
  long files_without_readings() {
    return count(
        "SELECT COUNT(*) FROM [Survey Data Files] f WHERE NOT EXISTS (SELECT 1 FROM "
        "[Readings Data Table] r WHERE r.SurveyFileID = f.ID)");
  }
  int32_t a_ = 0, b_ = 0, other_ = 0;
};

TEST_F(NodeRemovalTest, DeletingASurveyTypeNodeRemovesItsLinesReadingsAndOrphanFiles) {
  const int32_t gone = add_file("gone.dat"), kept = add_file("kept.dat");
  add_data(a_, {{"SurveyFileID", Value(gone)}});
  add_data(b_, {{"SurveyFileID", Value(gone)}});
  add_data(other_, {{"SurveyFileID", Value(kept)}});
  // A reading without a file must not keep orphan file rows alive.
  add_data(other_, {});
  load();
  on_display(kDipoleDipoleId);
  const int32_t index = handle(kDipoleDipoleId);
  prompt_->queue_answer(Answer::Yes);

  menu_delete_node(tree_);

  EXPECT_FALSE(node_exists(kDipoleDipoleId));
  EXPECT_FALSE(node_exists(a_));
  EXPECT_FALSE(node_exists(b_));
  EXPECT_TRUE(node_exists(kRootId));
  EXPECT_EQ(readings_of(a_) + readings_of(b_), 0);
  EXPECT_EQ(readings_of(other_), 2);
  EXPECT_EQ(files_without_readings(), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM [Survey Data Files]"), 1);
  EXPECT_EQ(handle(kDipoleDipoleId), 0) << "the tree was loaded again";
  ASSERT_FALSE(audit_rows().empty());
  EXPECT_EQ(audit_rows().back(),
            (std::pair<std::string, std::string>{
                "Readings Data Table",
                "Node Data deleted " + std::to_string(index) + ": Dipole-Dipole Data"}));
  EXPECT_EQ(shown(), (std::vector<std::string>{
                         "Confirm deletion of the data for Dipole-Dipole Data", kDeleted}));
  EXPECT_EQ(view::view_state().current_node, handle(other_)) << "first node with data";
}

TEST_F(NodeRemovalTest, RootIsRefusedAndNoChangesNothing) {
  add_data(a_);
  load();
  on_display(kRootId);
  menu_delete_node(tree_);
  menu_delete_data_type(tree_, 0);
  EXPECT_EQ(shown(), (std::vector<std::string>{"You cannot delete the root node",
                                               "You cannot delete the root node"}));
  on_display(a_);
  prompt_->queue_answer(Answer::No);
  menu_delete_node(tree_);
  EXPECT_TRUE(node_exists(a_));
  EXPECT_EQ(readings_of(a_), 1);
}

TEST_F(NodeRemovalTest, AnEditedWorkingCopyDoesNotBringDeletedReadingsBack) {
  add_data(a_);
  add_data(a_, {{"PlotPoint", Value(200.0)}});
  add_data(b_);
  load();
  show(a_);
  ASSERT_EQ(db::cur_reading_table_exists(), -1);
  db().Execute("UPDATE [CurReading] SET Mx = 77");
  db::current_reading_dataset().is_edited = true;
  prompt_->queue_answer(Answer::Yes);
  menu_delete_node(tree_);

  EXPECT_EQ(readings_of(a_), 0);
  // Whatever the program does with its working copy later, a_'s rows stay gone.
  db::close_current_reading_dataset();
  EXPECT_EQ(readings_of(a_), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM [Readings Data Table] WHERE Mx = 77"), 0);
  EXPECT_EQ(readings_of(b_), 1);
}

TEST_F(NodeRemovalTest, TheChosenDipoleSizeAloneIsDeletedAndSinglesMatch) {
  // Stored singles: 12.25 cannot be written as a one-decimal literal.
  add_data(a_, {{"SurveyType", Value(2)}, {"RxDipole", Value(12.25)}});
  add_data(a_, {{"SurveyType", Value(2)}, {"RxDipole", Value(25.0)}});
  add_data(a_, {{"SurveyType", Value(2)}, {"RxDipole", Value(25.0)}});
  add_data(a_, {{"SurveyType", Value(1)}, {"RxDipole", Value(25.0)}});
  load();
  struct Case {
    int32_t choice;
    long left_of_type_2;
  };
  for (const Case c : {Case{2, 1}, Case{1, 0}}) {
    on_display(a_);
    display::NodeDisplayState& nodes = display::node_display_state();
    nodes.rx_dipole_count = 2;
    nodes.rx_dipole_values = {0.0, 12.25, 25.0};
    answer_edit_dialog(c.choice);
    prompt_->queue_answer(Answer::Yes);
    menu_delete_data_type(tree_, 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Readings Data Table] WHERE SurveyType = 2"),
              c.left_of_type_2)
        << "choice " << c.choice;
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Readings Data Table] WHERE SurveyType = 1"), 1);
    EXPECT_EQ(shown().back(), kDeleted);
    EXPECT_EQ(audit_rows().back().second, "Data deleted: Pole-dipole");
  }
  EXPECT_EQ(dialog_titles_.front(), "Select the Rx dipole size to delete");
  EXPECT_EQ(dialog_items_.front(), "*All dipoles&12.2&25.0&");
}

TEST_F(NodeRemovalTest, DownholeRemovesDownholeReadingsAndNeverMmr) {
  add_data(a_, {{"SurveyType", Value(6)}});
  add_data(a_, {{"SurveyType", Value(7)}});
  load();
  on_display(a_);
  prompt_->queue_answer(Answer::Yes);
  menu_delete_data_type(tree_, 5);
  EXPECT_EQ(count("SELECT COUNT(*) FROM [Readings Data Table] WHERE SurveyType = 6"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM [Readings Data Table] WHERE SurveyType = 7"), 0);
  EXPECT_EQ(shown().front(), "Confirm deletion of the data for Downhole data");
}

TEST_F(NodeRemovalTest, ARestrictedRemovalOnATypeNodeCoversEveryLineBelowAndEnds) {
  add_data(a_, {{"SurveyType", Value(1)}});
  add_data(b_, {{"SurveyType", Value(1)}});
  add_data(b_, {{"SurveyType", Value(3)}});
  load();
  on_display(kDipoleDipoleId);
  prompt_->queue_answer(Answer::Yes);
  menu_delete_data_type(tree_, 0);
  EXPECT_EQ(readings_of(a_), 0);
  EXPECT_EQ(readings_of(b_), 1);
  EXPECT_TRUE(node_exists(a_)) << "a restricted removal keeps the nodes";
  EXPECT_EQ(shown().back(), kDeleted);

  // Nothing matches: no success reported, no audit row.
  const size_t audits = audit_rows().size();
  on_display(kDipoleDipoleId);
  prompt_->queue_answer(Answer::Yes);
  menu_delete_data_type(tree_, 3);
  EXPECT_EQ(shown().back(), kNoData);
  EXPECT_EQ(audit_rows().size(), audits);
}

TEST_F(NodeRemovalTest, TimeWindowAndUseDataItemsAskOnTheWholeDatabase) {
  db().Execute("INSERT INTO [Output Time Windows] (ID, Name) VALUES (4, 'Std')");
  db().Execute("INSERT INTO [Output Time Windows] (ID, Name) VALUES (9, 'Long')");
  add_data(a_, {{"TimeWindows", Value(4)}});
  add_data(a_, {{"TimeWindows", Value(9)}});
  add_data(other_, {{"TimeWindows", Value(4)}, {"UseReading", Value(false)}});
  // Readings whose node no longer exists go as well.
  add_data(999, {{"TimeWindows", Value(4)}});
  load();

  on_display(a_);
  answer_edit_dialog(1);
  prompt_->queue_answer(Answer::Yes);
  menu_delete_data_type(tree_, kDeleteByTimeWindow);
  EXPECT_EQ(dialog_items_.back(), "Std&Long&");
  EXPECT_EQ(readings_of(a_), 1);
  EXPECT_EQ(readings_of(999), 0);
  EXPECT_EQ(audit_rows().back().second, "Data deleted for the Long TimeWindows");
  EXPECT_EQ(shown()[0], "Confirm deletion of the Long time window data");

  // Offered on the evidence of the whole database, applied to the node only.
  on_display(a_);
  prompt_->queue_answer(Answer::Yes);
  menu_delete_data_type(tree_, kDeleteUseDataOff);
  EXPECT_EQ(readings_of(other_), 1);
  EXPECT_EQ(shown().back(), kNoData);

  on_display(other_);
  prompt_->queue_answer(Answer::Yes);
  menu_delete_data_type(tree_, kDeleteUseDataOff);
  EXPECT_EQ(readings_of(other_), 0);
  EXPECT_EQ(audit_rows().back().second, "Data with Use Data turned off deleted");

  on_display(a_);
  menu_delete_data_type(tree_, kDeleteUseDataOff);
  EXPECT_EQ(shown().back(), kNoData) << "no reading anywhere has Use Data off";
  menu_delete_data_type(tree_, kDeleteByTimeWindow);
  EXPECT_EQ(shown().back(), "There is only one set of time windows used in this database");
}

TEST_F(NodeRemovalTest, DeletingAFileRemovesItsReadingsFromEveryNode) {
  const int32_t file = add_file("b's.dat"), other_file = add_file("c.dat");
  add_data(a_, {{"SurveyFileID", Value(file)}});
  add_data(b_, {{"SurveyFileID", Value(file)}});
  add_data(b_, {{"SurveyFileID", Value(other_file)}});
  load();
  on_display(b_);
  prompt_->queue_answer(Answer::Yes);
  menu_file_delete("b's.dat");

  EXPECT_EQ(count("SELECT COUNT(*) FROM [Survey Data Files]"), 1);
  EXPECT_EQ(readings_of(a_), 0);
  EXPECT_EQ(readings_of(b_), 1);
  EXPECT_TRUE(node_exists(a_)) << "an emptied node stays";
  EXPECT_EQ(column(a_, "NumData").as_long(), 0);
  EXPECT_EQ(audit_rows().back(),
            (std::pair<std::string, std::string>{"Survey Data Files", "File deleted: b's.dat"}));
  EXPECT_EQ(shown().back(), kDeleted);

  // A file that is not registered: nothing happens after the question.
  prompt_->queue_answer(Answer::Yes);
  menu_file_delete("missing.dat");
  EXPECT_EQ(shown().back(), "Confirm deletion of the data for missing.dat");
  EXPECT_EQ(readings_of(b_), 1);
}

}  // namespace
}  // namespace orvex::mainwin::testing
