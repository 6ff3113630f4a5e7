// Output of the chart: SVG files read back by two independent readers, PDF pages read
// by a text extractor, the menu commands through the prompt layer, and the file-name
// helpers over POSIX paths.
#include "dao/dao.h"
#include "desktop/desktop.h"
#include "engine_test_support.h"
#include "prompt/scripted_prompt.h"
#include "qelplot/file_names.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"
#include "support/small_disk.h"
#include "widget_test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

using namespace qel;
using kestrine::prompt::Answer;
using kestrine::prompt::ScriptedPrompt;
using kestrine::testing::ScratchFolder;
using qel::testing::rows_array;
using qel::testing::ShownGrapher;

namespace {

QString q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

void titled_chart(Grapher& g) {
  g.setTitle(QStringLiteral("Decay"));
  g.RegisterData(rows_array({{0, 1, 5, 9}, {-2, 1, 5, 2}}));
  g.DisplayChart();
}

// Runs a command-line reader; its standard output, or nothing when it failed.
std::optional<QByteArray> run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return std::nullopt;
  return p.readAllStandardOutput();
}

}  // namespace

TEST(GraphOutput, FrameOfTheSavedPicture) {
  QWidget host;
  auto* g = new Grapher(&host);
  g->set_fixed_dpi(72);  // 20 twips a pixel
  g->resize(238, 166);   // 4760 x 3320 twips
  EXPECT_EQ(g->output_frame(), QSize(8395, 5855));
}

TEST(GraphOutput, SvgIsAReadablePictureOfTheChart) {
  ShownGrapher s;
  titled_chart(*s.g);
  const QImage screen = s.g->screen_image();
  ScratchFolder dir;
  const QString file = q(dir / "chart.svg");
  ASSERT_TRUE(s.g->save_chart_svg(file));
  QSvgRenderer reader(file);
  ASSERT_TRUE(reader.isValid());
  EXPECT_NEAR(reader.viewBoxF().width(), s.g->output_frame().width() * 300.0 / 2540, 1e-3);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  // 300 pixels of 15 twips: a frame of 7937 hundredths of a millimetre.
  EXPECT_EQ(s.g->output_frame().width(), 7937);
  EXPECT_TRUE(text.contains("width=\"79.37mm\"")) << text.left(400).constData();
  EXPECT_TRUE(text.contains(">Decay<"));
  EXPECT_TRUE(text.contains("<polyline") || text.contains("<path"));
  // A second reader renders it.
  const auto png = run(QStringLiteral("rsvg-convert"), {QStringLiteral("--format=png"), file});
  ASSERT_TRUE(png.has_value());
  QImage rendered;
  ASSERT_TRUE(rendered.loadFromData(*png, "PNG"));
  EXPECT_GT(rendered.width(), 0);
  EXPECT_EQ(s.g->screen_image(), screen);  // the screen chart as before
}

TEST(GraphOutput, PdfPageHoldsTheChartInBothOrientations) {
  for (bool landscape : {false, true}) {
    SCOPED_TRACE(landscape);
    ShownGrapher s;
    titled_chart(*s.g);
    const QImage screen = s.g->screen_image();
    ScratchFolder dir;
    const QString file = q(dir / "chart.pdf");
    ASSERT_TRUE(s.g->print_chart_pdf(file, landscape));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    const auto text = run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->contains("Decay")) << text->constData();
    EXPECT_EQ(s.g->screen_image(), screen);
  }
}

TEST(GraphOutput, WritingIntoAMissingFolderFails) {
  ShownGrapher s;
  titled_chart(*s.g);
  ScratchFolder dir;
  EXPECT_FALSE(s.g->save_chart_svg(q(dir / "no" / "chart.svg")));
  EXPECT_FALSE(s.g->print_chart_pdf(q(dir / "no" / "chart.pdf"), false));
}

TEST(GraphOutput, MenuCommandsAskAndReport) {
  auto prompt = std::make_shared<ScriptedPrompt>(ScriptedPrompt::Mode::Strict);
  kestrine::prompt::install_prompt(prompt);
  ShownGrapher s;
  titled_chart(*s.g);
  ScratchFolder dir;
  QString answer = q(dir / "page.pdf");
  s.g->ask_save_file_name = [&](const QString&, const QString&, const QString&) { return answer; };
  const QString cwd = QDir::currentPath();

  prompt->queue_answer(Answer::Yes);
  s.g->menu_print();
  EXPECT_TRUE(QFile::exists(answer));
  answer = q(dir / "picture.svg");
  s.g->menu_save_svg();
  EXPECT_TRUE(QFile::exists(answer));
  answer = q(dir / "missing" / "picture.svg");
  s.g->menu_save_svg();
  answer.clear();  // cancelled: no file, no message
  s.g->menu_save_svg();
  EXPECT_EQ(QDir::currentPath(), cwd);
  kestrine::prompt::install_prompt(nullptr);
  const std::vector<std::string> expected = {
      "Print in Landscape Mode?", "Printing Finished", "EMF Export complete",
      "An error occurred while performing the EMF Export: the file could not be written"};
  EXPECT_EQ(prompt->texts(), expected);
  EXPECT_TRUE(prompt->unscripted().empty());
}

// The platform's save dialog answering one name, and the requests it was shown.
class OneSaveName : public kestrine::desktop::FileDialogs {
 public:
  std::string name;
  std::vector<kestrine::desktop::FileDialogRequest> requests;
  std::optional<std::vector<std::string>> run(
      const kestrine::desktop::FileDialogRequest& request) override {
    requests.push_back(request);
    return std::vector<std::string>{name};
  }
};

TEST(GraphOutput, SaveAndPrintRefuseTheOpenSurveyAndItsFilesByAnyName) {
  namespace fs = std::filesystem;
  ScratchFolder dir;
  const fs::path survey = dir / "survey.mdb";
  kestrine::dao::Database db = kestrine::dao::Database::Create(survey);
  db.Execute("CREATE TABLE Kept (Name TEXT(20))");
  db.Execute("INSERT INTO Kept (Name) VALUES ('reading')");
  std::ofstream(dir / "survey.bak") << "the backup";
  fs::create_symlink(survey, dir / "link.svg");
  auto dialogs = std::make_shared<OneSaveName>();
  auto previous = kestrine::desktop::install_file_dialogs(dialogs);
  struct Case {
    fs::path name;
    std::string role;
  };
  const std::string of = " of the open survey database " + survey.string();
  const Case cases[] = {{survey, "the open survey database"},
                        {dir / "link.svg", "the open survey database"},
                        {dir / "survey.bak", "the backup" + of},
                        {dir / "survey.mdb-wal", "the write-ahead journal" + of}};
  using Command = std::function<void(Grapher&)>;
  const std::pair<const char*, Command> commands[] = {
      {"save", [](Grapher& g) { g.menu_save_svg(); }},
      {"print", [](Grapher& g) { g.menu_print(); }}};
  for (const bool own_hook : {false, true}) {
    for (const auto& [what, command] : commands) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(what) + " " + c.name.string() + (own_hook ? " (hook)" : ""));
        const std::string before = kestrine::testing::file_bytes(survey);
        const std::string backup_before = kestrine::testing::file_bytes(dir / "survey.bak");
        auto prompt = std::make_shared<ScriptedPrompt>();
        kestrine::prompt::install_prompt(prompt);
        ShownGrapher s;
        titled_chart(*s.g);
        // A host's own way of asking is checked as the platform's dialog is.
        if (own_hook)
          s.g->ask_save_file_name = [&](const QString&, const QString&, const QString&) {
            return q(c.name);
          };
        dialogs->name = c.name.string();
        if (std::string(what) == "print") prompt->queue_answer(Answer::No);
        command(*s.g);
        kestrine::prompt::install_prompt(nullptr);
        const std::string refusal =
            "The file " + c.name.string() + " is " + c.role + ": choose another name";
        ASSERT_FALSE(prompt->texts().empty());
        EXPECT_EQ(prompt->texts().back(), refusal);
        for (const std::string& shown : prompt->texts()) {
          EXPECT_NE(shown, "EMF Export complete");
          EXPECT_NE(shown, "Printing Finished");
        }
        EXPECT_EQ(kestrine::testing::file_bytes(survey), before);
        EXPECT_EQ(kestrine::testing::file_bytes(dir / "survey.bak"), backup_before);
        const std::string journal = kestrine::testing::file_bytes(dir / "survey.mdb-wal");
        EXPECT_FALSE(journal.starts_with("<?xml") || journal.starts_with("%PDF-"));
      }
    }
  }
  // The platform's dialog was asked with the program's filters, and asks before it
  // replaces a file.
  ASSERT_FALSE(dialogs->requests.empty());
  const auto& request = dialogs->requests.front();
  EXPECT_TRUE(request.save);
  EXPECT_TRUE(request.confirm_overwrite);
  EXPECT_EQ(request.title, "Enter name of SVG export file");
  EXPECT_EQ(request.default_suffix, "svg");
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[0].pattern, "*.svg");
  auto rs = db.OpenRecordset("SELECT Name FROM Kept");
  EXPECT_EQ(rs.Fields("Name").value().as_text(), "reading");
  db.Close();
  kestrine::desktop::install_file_dialogs(previous);
}

TEST(GraphOutput, AFailedWriteLeavesTheOlderFileAndNoPartOfTheNewOne) {
  kestrine::testing::SmallDisk disk(1 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small file system";
  ShownGrapher s;
  titled_chart(*s.g);
  const std::pair<const char*, std::function<bool(const QString&)>> writers[] = {
      {"chart.svg", [&](const QString& f) { return s.g->save_chart_svg(f); }},
      {"chart.pdf", [&](const QString& f) { return s.g->print_chart_pdf(f, false); }}};
  for (const auto& [name, write] : writers) {
    SCOPED_TRACE(name);
    const std::filesystem::path file = disk / name;
    std::ofstream(file) << "the older picture";
    // A replaced file is whole: nothing of a longer older file stays behind it.
    ASSERT_TRUE(write(q(file)));
    const std::string written = kestrine::testing::file_bytes(file);
    EXPECT_TRUE(written.starts_with("<?xml") || written.starts_with("%PDF-"));
    std::ofstream(file, std::ios::trunc) << "the older picture";
    ASSERT_TRUE(disk.fill());
    EXPECT_FALSE(write(q(file)));
    disk.unfill();
    EXPECT_EQ(kestrine::testing::file_bytes(file), "the older picture");
    for (const auto& e : std::filesystem::directory_iterator(disk.path()))
      EXPECT_FALSE(e.path().filename().string().starts_with(".")) << e.path();
  }
}

TEST(GraphFileNames, FoldersOfNames) {
  ScratchFolder dir(true);
  const QString cwd = QDir::currentPath();
  struct Case {
    QString name, path, dir;
  };
  const Case cases[] = {
      {"chart.svg", "", ""},
      {"/data/survey/chart.svg", "/data/survey/", "/data/survey/"},
      {"sub/chart.svg", cwd + "/sub/", cwd + "/sub/"},
      {"/data/survey/", "/data/survey/", "/data/survey/"},
      {"/data/./survey/", "/data/survey/", "/data/survey/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    EXPECT_EQ(file_path(c.name), c.path);
    EXPECT_EQ(file_dir(c.name), c.dir);
  }
}

TEST(GraphFileNames, ChangeDir) {
  ScratchFolder dir(true);
  const QString home = QDir::currentPath();
  QDir(home).mkdir(QStringLiteral("inner"));
  QFile file(home + "/inner/a.txt");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  struct Case {
    QString name, after;
  };
  const Case cases[] = {{"", home},
                        {"   ", home},
                        {home, home},
                        {home + "/nothing-here", home},
                        {home + "/inner", home + "/inner"},
                        {home + "/inner/a.txt", home + "/inner"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    QDir::setCurrent(home);
    change_dir(c.name);
    EXPECT_EQ(QDir::currentPath(), c.after);
  }
  QDir::setCurrent(home);
}
