// Nothing a user names for writing lands on an open database or one of its own files, by
// whatever name, and every save dialog refuses such a name with a message.
#include <fstream>
#include <memory>

#include "dao/file/open_database_files.h"
#include "dao_test_support.h"
#include "desktop/desktop.h"
#include "desktop/file_dialogs.h"
#include "desktop/save_text_file.h"
#include "prompt/scripted_prompt.h"

namespace {

namespace fs = std::filesystem;
using kestrine::dao::open_database_file_role;

using DaoOpenDatabaseFiles = dao_test::SurveyFixture;

TEST_F(DaoOpenDatabaseFiles, TheDatabaseAndItsOwnFilesByAnyNameAreNamed) {
  fs::create_directories(dir_ / "sub");
  fs::create_symlink(path_, dir_ / "link.mdb");
  fs::create_hard_link(path_, dir_ / "second.mdb");
  std::ofstream(dir_ / "survey.bak") << "backup";
  fs::create_symlink(dir_ / "survey.bak", dir_ / "backup-link");
  const std::string of = " of the open survey database " + path_.string();
  const std::pair<fs::path, std::string> cases[] = {
      {path_, "the open survey database"},
      {dir_ / "link.mdb", "the open survey database"},
      {dir_ / "second.mdb", "the open survey database"},
      {dir_ / "sub/../survey.mdb", "the open survey database"},
      {dir_ / "survey.bak", "the backup" + of},
      {dir_ / "backup-link", "the backup" + of},
      {dir_ / "survey.mdb-wal", "the write-ahead journal" + of},
      {dir_ / "survey.mdb-shm", "the shared-memory index" + of},
      {dir_ / "survey.mdb-journal", "the rollback journal" + of},
      {dir_ / "survey.mdb.lock", "the lock file" + of},
      {dir_ / "survey_dump.dat", ""},
      {dir_ / "survey.mdb.txt", ""},
      {dir_ / "other.bak", ""},
  };
  for (const auto& [name, role] : cases) EXPECT_EQ(open_database_file_role(name), role) << name;
  // A closed database is the user's file again.
  db_.Close();
  EXPECT_EQ(open_database_file_role(path_), "");
  EXPECT_EQ(open_database_file_role(dir_ / "survey.bak"), "");
}

TEST_F(DaoOpenDatabaseFiles, ABackupNameIsTheBackupOfAFileNamedBak) {
  const fs::path bak = dir_ / "kept.bak";
  kestrine::dao::Database other = kestrine::dao::Database::Create(bak);
  EXPECT_EQ(kestrine::dao::backup_file_of(bak), dir_ / "kept.bak.bak");
  EXPECT_EQ(open_database_file_role(dir_ / "kept.bak.bak"),
            "the backup of the open survey database " + bak.string());
  other.Close();
}

// The dialogs answer one chosen name.
class ChosenName : public kestrine::desktop::FileDialogs {
 public:
  explicit ChosenName(std::string name) : name_(std::move(name)) {}
  std::optional<std::vector<std::string>> run(
      const kestrine::desktop::FileDialogRequest&) override {
    return std::vector<std::string>{name_};
  }

 private:
  std::string name_;
};

TEST_F(DaoOpenDatabaseFiles, SaveDialogsRefuseTheSurveyAndItsFilesAsACancel) {
  auto prompt = std::make_shared<kestrine::prompt::ScriptedPrompt>();
  auto previous_prompt = kestrine::prompt::install_prompt(prompt);
  std::ofstream(dir_ / "survey.bak") << "backup";
  const fs::path backup = dir_ / "survey.bak";
  auto previous = kestrine::desktop::install_file_dialogs(std::make_shared<ChosenName>(backup));
  const std::string refusal = "The file " + backup.string() +
                              " is the backup of the open survey database " + path_.string() +
                              ": choose another name";
  std::string path = "*.bak";
  int32_t status = 1;
  kestrine::desktop::show_save_file_dialog(path, "bak", "All files (*.*)|*.*", "Save", status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(path, "*.bak");
  ASSERT_EQ(prompt->texts().size(), 1u);
  EXPECT_EQ(prompt->texts()[0], refusal);

  EXPECT_EQ(kestrine::desktop::save_text_file({}, "report"), "");
  EXPECT_EQ(prompt->texts().back(), refusal);
  std::ifstream in(backup);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "backup");
  kestrine::desktop::install_file_dialogs(previous);
  kestrine::prompt::install_prompt(previous_prompt);
}

}  // namespace
