// The program itself run unattended on a database made here: it ends by itself with a
// status that tells the outcome, and the database shows the work.
#include "../support/survey_db_test_support.h"

#include "dao/dao.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvex::mainwin {
namespace {

namespace fs = std::filesystem;

class BatchProgramTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    const int32_t node = add_node("100N");
    add_reading(node, 25.0, 20.0);
    // Every value the placing of its plot point reads, so that the update succeeds.
    std::string values =
        "RxDipole = 25, Tx2Line = 'T', Rx2Line = 'R', TxLineNumber = 100, "
        "Tx2LineNumber = 100, RxLineNumber = 100, Rx2LineNumber = 100";
    for (const std::string e : {"C1", "C2", "P1", "P2"})
      values += ", " + e + " = 10, " + e + "X = 10, " + e + "Y = 0, Map" + e + "X = 10, Map" + e +
                "Y = 0";
    db().Execute("UPDATE [Readings Data Table] SET " + values);
    survey().database.Close();
    survey().open = false;
  }
  struct Run {
    int status = -1;
    bool finished = false;
    std::string errors;
    std::string output;
  };
  Run run_program(const std::string& arguments) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(path("config")));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(QString::fromStdString(path("")));
    program.start(QString::fromUtf8(ORVEXDB_PATH), {QString::fromStdString(arguments)});
    Run run;
    // No prompt may wait: the run ends by itself well inside this.
    run.finished = program.waitForFinished(60000);
    if (!run.finished) program.kill();
    program.waitForFinished();
    run.status = program.exitCode();
    run.errors = program.readAllStandardError().toStdString();
    run.output = program.readAllStandardOutput().toStdString();
    return run;
  }
  std::vector<std::string> audit() {
    std::vector<std::string> actions;
    auto d = kestrine::dao::Database::Open(file_);
    auto rs = d.OpenRecordset("SELECT Action FROM [Audit Table] ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext()) actions.push_back(rs.Fields(0).value().as_text());
    return actions;
  }
};

TEST_F(BatchProgramTest, UpdateRunsUnattendedAndTheStatusTellsTheOutcome) {
  const Run update = run_program("UPDATE=" + file_);
  ASSERT_TRUE(update.finished);
  EXPECT_EQ(update.status, 0) << update.errors;
  const std::vector<std::string> actions = audit();
  ASSERT_GE(actions.size(), 2u);
  EXPECT_EQ(actions[actions.size() - 2], "Database Opened: " + file_);
  EXPECT_EQ(actions.back(), "Database Closed: " + file_);
  // The open kept the file as it was as its backup, and the settings were saved.
  EXPECT_TRUE(fs::exists(fs::path(file_).replace_extension(".bak")));
  EXPECT_FALSE(fs::is_empty(path("config")));

  const Run missing = run_program("UPDATE=" + path("gone.mdb"));
  EXPECT_TRUE(missing.finished);
  EXPECT_NE(missing.status, 0);
  EXPECT_NE(missing.errors.find("The specified database file doesn't exist: " + path("gone.mdb")),
            std::string::npos)
      << missing.errors;

  // An EM command on a database without an inversion control runs nothing and fails.
  const Run refused = run_program("EMPROCESS=" + file_);
  ASSERT_TRUE(refused.finished);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.errors.find("The database has no inversion control"), std::string::npos)
      << refused.errors;
}

// The command lines a crew types at a terminal or a script runs: each ends by itself with
// a status that tells the outcome, waiting for no answer, and says what went wrong.
TEST_F(BatchProgramTest, UsageDebugAndANamedNothingEndWithoutAUser) {
  const Run help = run_program("--help");
  ASSERT_TRUE(help.finished);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output.rfind("Usage: Orvexdb", 0), 0u) << help.output;
  // Not taken for a survey to open: nothing was opened.
  EXPECT_TRUE(audit().empty());

  const Run debug = run_program("DEBUG UPDATE=" + file_);
  ASSERT_TRUE(debug.finished);
  EXPECT_EQ(debug.status, 0) << debug.errors;
  EXPECT_NE(debug.errors.find("Debug started: " + path("orvexdb.debug")), std::string::npos)
      << debug.errors;
  EXPECT_TRUE(fs::exists(path("orvexdb.debug")));

  const Run emlayer = run_program("EMLAYER=" + path("gone/emlayer.ctl"));
  ASSERT_TRUE(emlayer.finished);
  EXPECT_EQ(emlayer.status, 1);
  EXPECT_NE(
      emlayer.errors.find("The specified EMLAYER file doesn't exist: " + path("gone/emlayer.ctl")),
      std::string::npos)
      << emlayer.errors;
}

long reading_count(const std::string& file) {
  auto d = kestrine::dao::Database::Open(file);
  auto rs = d.OpenRecordset("SELECT COUNT(*) FROM [Readings Data Table]");
  const long n = rs.Fields(0).value().as_long();
  rs.Close();
  d.Close();
  return n;
}

// This test holds the survey as the program does while it has it open; the update run
// beside it refuses, by whatever name it reaches the survey, and nothing this one writes
// afterwards is lost.
TEST_F(BatchProgramTest, AnUpdateWhileAnotherProgramHasTheSurveyOpenChangesNothing) {
  ASSERT_EQ(run_program("UPDATE=" + file_).status, 0);  // the structure made current
  const long before = reading_count(file_);
  const std::string link = path("link.mdb");
  const std::string hard = path("hard.mdb");
  fs::create_symlink(file_, link);
  {
    kestrine::dao::Database held = kestrine::dao::Database::Open(file_);
    held.Hold(kestrine::dao::DatabaseLock::for_writing(file_));
    fs::create_hard_link(file_, hard);
    for (const std::string& name : {file_, link, hard}) {
      SCOPED_TRACE(name);
      const Run update = run_program("UPDATE=" + name);
      ASSERT_TRUE(update.finished);
      EXPECT_EQ(update.status, 1) << update.errors;
      EXPECT_NE(
          update.errors.find("is open in another program (process " + std::to_string(getpid())),
          std::string::npos)
          << update.errors;
    }
    EXPECT_TRUE(fs::is_symlink(link));
    for (int i = 0; i < 40; ++i)
      held.Execute("INSERT INTO [Readings Data Table] (Owner, TxLine) VALUES (1, 'held')");
    held.Close();
  }
  EXPECT_EQ(reading_count(file_), before + 40);
  EXPECT_TRUE(kestrine::dao::Database::CheckFile(file_).empty());
}

TEST_F(BatchProgramTest, UpdatesStartedTogetherLeaveASoundSurvey) {
  const long before = reading_count(file_);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    QProcess first, second;
    for (QProcess* p : {&first, &second}) {
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert("QT_QPA_PLATFORM", "offscreen");
      env.insert("XDG_CONFIG_HOME", QString::fromStdString(path("config")));
      p->setProcessEnvironment(env);
      p->setWorkingDirectory(QString::fromStdString(path("")));
    }
    first.start(QString::fromUtf8(ORVEXDB_PATH), {QString::fromStdString("UPDATE=" + file_)});
    second.start(QString::fromUtf8(ORVEXDB_PATH), {QString::fromStdString("UPDATE=" + file_)});
    int succeeded = 0;
    for (QProcess* p : {&first, &second}) {
      ASSERT_TRUE(p->waitForFinished(60000));
      const std::string errors = p->readAllStandardError().toStdString();
      if (p->exitCode() == 0) {
        ++succeeded;
        continue;
      }
      // The one that came second was told who has the survey.
      EXPECT_EQ(p->exitCode(), 1) << errors;
      EXPECT_NE(errors.find("is open in another program"), std::string::npos) << errors;
    }
    EXPECT_GE(succeeded, 1);
    EXPECT_EQ(kestrine::dao::Database::CheckFile(file_), std::vector<std::string>{});
    EXPECT_EQ(reading_count(file_), before);
  }
}

}  // namespace
}  // namespace orvex::mainwin
