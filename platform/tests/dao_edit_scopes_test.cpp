// The edit scopes of the database layer. A row edit stores its row only through update();
// every other way out (a failure, an early return, a failed update) drops the edit
// buffer, for added and edited rows. A transaction rolled back at once is done with.
#include "dao_test_support.h"

#include <stdexcept>

namespace {

using dao_test::flat;
using kestrine::dao::EditMode;
using kestrine::dao::Recordset;
using kestrine::dao::RowEdit;
using kestrine::dao::Value;

class DaoRowEdit : public dao_test::SurveyFixture {
 protected:
  void SetUp() override {
    SurveyFixture::SetUp();
    db_.Execute("CREATE TABLE Settings (ID COUNTER, Name TEXT(16), Setting TEXT(32))");
    db_.Execute("CREATE UNIQUE INDEX [Settings Name] ON Settings(Name)");
    db_.Execute("INSERT INTO Settings (Name, Setting) VALUES ('Units', 'm')");
    db_.Execute("INSERT INTO Settings (Name, Setting) VALUES ('Datum', 'WGS84')");
  }
  std::string settings() { return flat(db_, "SELECT Name, Setting FROM Settings ORDER BY ID"); }
};

enum class WayOut { Update, Failure, EarlyReturn, FailedUpdate };

// Adds a row named name, or edits the current one to name, and leaves by the way given.
void change_row(Recordset& rs, EditMode mode, const char* name, WayOut way) {
  RowEdit edit(rs, mode);
  rs.Fields("Name") = Value(name);
  rs.Fields("Setting") = Value("changed");
  if (way == WayOut::Failure) throw std::runtime_error("the work failed");
  if (way == WayOut::EarlyReturn) return;
  edit.update();
}

TEST_F(DaoRowEdit, TheRowIsStoredOnlyByUpdate) {
  struct Case {
    const char* what;
    EditMode mode;
    WayOut way;
    const char* name;
    std::string expected;
  };
  const std::string unchanged = "Units,m;Datum,WGS84";
  const Case cases[] = {
      {"added, updated", EditMode::Add, WayOut::Update, "Grid", unchanged + ";Grid,changed"},
      {"added, failure", EditMode::Add, WayOut::Failure, "Grid", unchanged},
      {"added, early return", EditMode::Add, WayOut::EarlyReturn, "Grid", unchanged},
      {"added, duplicate name", EditMode::Add, WayOut::FailedUpdate, "Datum", unchanged},
      {"edited, updated", EditMode::Edit, WayOut::Update, "Scale", "Scale,changed;Datum,WGS84"},
      {"edited, failure", EditMode::Edit, WayOut::Failure, "Scale", unchanged},
      {"edited, early return", EditMode::Edit, WayOut::EarlyReturn, "Scale", unchanged},
      {"edited, duplicate name", EditMode::Edit, WayOut::FailedUpdate, "Datum", unchanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db_.Execute("UPDATE Settings SET Name = 'Units', Setting = 'm' WHERE ID = 1");
    db_.Execute("DELETE FROM Settings WHERE Name NOT IN ('Units', 'Datum')");
    Recordset rs = db_.OpenRecordset("SELECT * FROM Settings ORDER BY ID",
                                     kestrine::dao::RecordsetType::Dynaset);
    switch (c.way) {
      case WayOut::Update:
      case WayOut::EarlyReturn:
        change_row(rs, c.mode, c.name, c.way);
        break;
      case WayOut::Failure:
        EXPECT_THROW(change_row(rs, c.mode, c.name, c.way), std::runtime_error);
        break;
      case WayOut::FailedUpdate:
        EXPECT_THROW(change_row(rs, c.mode, c.name, c.way), kestrine::dao::Error);
        break;
    }
    EXPECT_EQ(rs.GetEditMode(), EditMode::None);
    EXPECT_EQ(settings(), c.expected);
    // The recordset serves the next edit as if nothing had happened.
    rs.MoveFirst();
    RowEdit next = RowEdit::edit(rs);
    rs.Fields("Setting") = Value("next");
    next.update();
    EXPECT_EQ(flat(db_, "SELECT Setting FROM Settings WHERE ID = 1"), "next");
  }
}

TEST_F(DaoRowEdit, CancelDropsTheEditAtOnceAndAClosedRecordsetIsLeftAlone) {
  Recordset rs = db_.OpenRecordset("SELECT * FROM Settings", kestrine::dao::RecordsetType::Dynaset);
  {
    RowEdit edit = RowEdit::add(rs);
    rs.Fields("Name") = Value("Grid");
    edit.cancel();
    EXPECT_EQ(rs.GetEditMode(), EditMode::None);
    // Another edit may start while the first scope still stands; it is not touched.
    RowEdit other = RowEdit::edit(rs);
    rs.Fields("Setting") = Value("ft");
    other.update();
  }
  EXPECT_EQ(settings(), "Units,ft;Datum,WGS84");
  {
    RowEdit edit = RowEdit::edit(rs);
    rs.Close();
  }
  EXPECT_EQ(settings(), "Units,ft;Datum,WGS84");
}

}  // namespace

namespace {

TEST_F(DaoRowEdit, ATransactionRolledBackNowIsNotRolledBackAgainAtTheEnd) {
  {
    kestrine::dao::Transaction trial(db_);
    db_.Execute("INSERT INTO Settings (Name, Setting) VALUES ('Trial', 'x')");
    trial.rollback();
    // Outside any transaction now: this row is kept whatever the scope does at its end.
    db_.Execute("INSERT INTO Settings (Name, Setting) VALUES ('After', 'y')");
  }
  EXPECT_EQ(settings(), "Units,m;Datum,WGS84;After,y");
  {
    kestrine::dao::Transaction failed(db_);
    db_.Execute("INSERT INTO Settings (Name, Setting) VALUES ('Lost', 'z')");
  }
  EXPECT_EQ(settings(), "Units,m;Datum,WGS84;After,y");
}

}  // namespace
