// Output of the chart: SVG files read back by two independent readers, PDF pages read
// by a text extractor, the menu commands through the prompt layer, and the file-name
// helpers over POSIX paths.
#include "engine_test_support.h"
#include "prompt/scripted_prompt.h"
#include "qelplot/file_names.h"
#include "support/scratch_folder.h"
#include "widget_test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSvgRenderer>

#include <gtest/gtest.h>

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
