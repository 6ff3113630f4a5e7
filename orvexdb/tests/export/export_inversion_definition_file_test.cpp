// The inversion definition file: its layout and line forms, File > "Save" and its
// failures, File > "Read" whole and by part, its refusals, and the older and damaged
// files it still reads.
#include "../support/scripted_file_dialogs.h"
#include "../support/survey_db_test_support.h"

#include "export/error_definitions.h"
#include "export/output_window_state.h"
#include "export/output_writer_hooks.h"
#include "export/output_writer_table.h"
#include "export/ubc3d/definition/inversion_definition_file.h"
#include "export/ubc3d/definition/inversion_definition_format.h"
#include "export/ubc3d/definition/inversion_definition_reader.h"
#include "export/ubc3d/mesh/ubc_mesh_file.h"
#include "export/window/output_window.h"
#include "geometry/transforms/point_transform.h"
#include "support/comma_locale.h"
#include "support/file_bytes.h"
#include "support/small_disk.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

namespace fs = std::filesystem;
using kestrine::prompt::Answer;

// Every field of the definitions away from its zero start, each within its list.
UBC3DInversionDefinitions full_definitions() {
  UBC3DInversionDefinitions d;
  for (size_t i = 0; i < d.ubc_files.size(); ++i)
    d.ubc_files[i] = "/runs/a b/file" + std::to_string(i) + ".dat";
  d.method = 1;
  d.ubc_res_maxit = 22;
  d.ubc_res_mode = 2;
  d.ubc_res_chi = 1.25f;
  d.ubc_res_initial_source[0] = 1;
  d.ubc_res_initial_value[0] = 333.3f;
  d.ubc_res_ref_option[0] = 1;
  d.ubc_res_ref[0] = 0.1f;
  d.ubc_res_length = 1;
  d.ubc_res_LE = 250;
  d.ubc_res_LN = 260.5f;
  d.ubc_res_LZ = 1.0f / 3.0f;
  d.ubc_res_alpha_method = 1;
  d.ubc_res_alphas = 0.00002f;
  d.ubc_res_wavelet_option = 1;
  d.ubc_res_wavelet = 6;
  d.ubc_res_tol = 3;
  d.ubc_res_eps = 0.015f;
  d.ubc_res_weight = 1;
  d.ubc_res_idisk = 1;
  d.ubc_res_active_cell = "/runs/active res.txt";
  d.ubc_res_active_cell_option = 1;
  d.ubc_res_forward_tol = 2e-6f;
  d.ubc_res_nvectors = 12;
  d.ubc_res_bound = 2;
  d.ubc_res_min = 0.001;
  d.ubc_res_max = 1.0 / 7.0;
  d.ubc_res_bounds_file = "/runs/bounds, res.txt";
  d.UBC_version = 2;
  d.ubc_sen_res_option = 0;
  d.ubc_sen_res = 45.5f;
  d.ubc_sen_wavelet_option = 1;
  d.ubc_sen_wavelet = 9;
  d.ubc_sen_tol = 4;
  d.ubc_sen_eps = 0.03f;
  d.ubc_chg_mode = 1;
  d.ubc_chg_chi = 2.5f;
  d.ubc_chg_ini_option[0] = 1;
  d.ubc_chg_ini[0] = 0.07f;
  d.ubc_chg_ref_option[0] = 1;
  d.ubc_chg_ref[0] = 0.09f;
  d.ubc_chg_length = 1;
  d.ubc_chg_LE = 120;
  d.ubc_chg_LN = 130;
  d.ubc_chg_LZ = 140;
  d.ubc_chg_alpha_method = 1;
  d.ubc_chg_alphas = 0.0003f;
  d.ubc_chg_weight = 1;
  d.ubc_chg_idisk = 1;
  d.ubc_chg_active_cell = "/runs/active chg.txt";
  d.ubc_chg_active_cell_option = 1;
  d.ubc_chg_forward_tol = 3e-7f;
  d.ubc_chg_nvectors = 5;
  d.ubc_chg_bound = 1;
  d.ubc_chg_min = 0.002;
  d.ubc_chg_max = 55.5;
  d.ubc_chg_bounds_file = "/runs/chg bounds.txt";
  return d;
}

std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The line at the offset (1 the first after the header) of a section.
std::string section_line(const std::vector<std::string>& lines, std::string_view header,
                         size_t offset) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == header) return i + offset < lines.size() ? lines[i + offset] : "<past the end>";
  return "<no header>";
}

std::string replaced_line(const std::string& text, std::string_view header, size_t offset,
                          const std::string& line) {
  std::vector<std::string> lines = text_lines(text);
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == header) lines.at(i + offset) = line;
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

class InversionDefinitionTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    previous_dialogs_ = kestrine::desktop::install_file_dialogs(dialogs_);
    // Two reading senses, so that the sense list is the same after the array type's
    // handler fills it again.
    for (const int sense : {-1, 1})
      db().Execute("INSERT INTO [Readings Data Table] (Owner, ReadingSense) VALUES (1, ?)",
                   {kestrine::dao::Value(sense)});
    fill(window);
  }
  void TearDown() override {
    kestrine::desktop::install_file_dialogs(previous_dialogs_);
    SurveyDbTest::TearDown();
  }
  static void fill(OutputWindow& w) {
    OutputWindowControls& c = w.controls;
    if (c.command.output_format.items.empty())
      for (const FormatListItem& item : output_format_list())
        c.command.output_format.add(item.text, code_number(item.code));
    c.command.output_format.index = 2;
    c.output_coordinates.index = 0;
    c.data_type.index = 0;
    c.array_type = {{{"All IP Data", 0}, {"Dipole-Dipole", 1}, {"Pole-Dipole", 2}}, 1};
    c.data_sense = {{{"All", -999}, {"C>P", -1}, {"C<P", 1}}, 0};
    c.line_number = {{{"All Lines", 0}, {" Rx: 100N Tx: 100N", 0}}, 0};
    c.time_windows = {{{"*Standard", 7}, {"Other", 8}}, 0};
    c.component = {{{"All Components", 0}, {"Ex", 0}}, 0};
    c.mx_start = "10";
    c.mx_end = "100";
  }
  // Every control the file holds away from its start.
  void fill_everything() {
    OutputWindowControls& c = window.controls;
    OutputCommandControls& cmd = c.command;
    c.command.output_format.index = 4;
    c.mx_start = "12.5";
    c.mx_end = "800";
    c.errors = {true, "6", "1.5", "7", "0.2", "8", "0.3"};
    c.output_errors = {1, 1, 1, 1, "25.0", "3"};
    for (int32_t* box :
         {&c.output_errors.null_chi, &cmd.res3d_trapezoidal_mesh, &cmd.res3d_uniform_mesh,
          &cmd.res3d_swap_coords, &cmd.res3d_include_null_ip, &cmd.output_emc,
          &cmd.output_secondary, &cmd.output_flag_values, &cmd.crosshole_inversion,
          &cmd.ignore_data_flags, &cmd.ignore_fixed_electrode, &cmd.output_fundamental_cr_data,
          &cmd.apply_data_mask, &cmd.res3d_point_electrodes, &cmd.res3d_vector_data,
          &cmd.res3d_exclude_c2, &cmd.output_inversion_results, &cmd.clip_electrodes})
      *box = 1;
    for (int32_t* box :
         {&cmd.output_average, &cmd.positive_mx, &cmd.use_elevations, &cmd.output_merged_cr_data,
          &cmd.use_downhole_electrodes, &cmd.combine_reciprocals})
      *box = 0;
    c.ubc_weighting = 1;
    cmd.res3d_padding_x = "50";
    cmd.max_cell_x = "20";
    cmd.res3d_electrode_rounding = "0.5";
    cmd.res3d_padding_y = "60";
    cmd.max_cell_y = "30";
    cmd.num_pad_x = "2";
    cmd.num_pad_y = "3";
    c.data_type.index = 1;
    c.array_type.index = 2;
    c.data_sense.index = 2;
    c.output_data.index = 1;
    c.output_coordinates.index = 1;
    cmd.minimum_nlevel = "1";
    cmd.minimum_pseudodepth = "5";
    cmd.maximum_nlevel = "6";
    cmd.maximum_pseudodepth = "250";
    cmd.coordinate_rounding_x = "2";
    cmd.coordinate_rounding_y = "3";
    cmd.elevation_rounding = "4";
    c.area.apply_limits = 1;
    c.area.min_x = "-100";
    c.area.max_x = "900";
    c.area.min_y = "-50";
    c.area.max_y = "450";
    c.time_windows.index = 1;
    c.component.index = 1;
    cmd.cell_split = "2";
    cmd.num_cells = "6";
    c.depth_mesh = {"3", "12", "1.5"};
    c.depth_padding = "1,2,4";
    c.lateral_padding = "1,1,5";
    c.weighting = {"8,4", "2,1"};
    c.res_ini_con = "0.02";
    c.chg_ini = "3";
    c.res_ref_con = "0.005";
    c.chg_ref = "4";
    c.ubc2d_version.index = 2;
    cmd.move_electrodes.index = 3;
    geometry::PointTransform& t = window.output_transform;
    t.rotation = 12.5;
    t.origin_x = 1000;
    t.new_origin_x = 350000;
    t.origin_y = 2000;
    t.new_origin_y = 6500000;
    t.x_scale = 1.5;
    t.elevation_shift = 20;
    geometry::initialise_point_transform(t);
    MeshAxes& axes = output_window_state().mesh_axes;
    axes[0].start_padding_count = 3;
    axes[0].start_padding_list = "10 2 1";
    axes[0].end_padding_count = 3;
    axes[0].end_padding_list = "1 2 10";
    axes[1].start_padding_count = 2;
    axes[1].start_padding_list = "4 2";
    axes[1].end_padding_count = 1;
    axes[1].end_padding_list = "3";
    axes[2].end_padding_count = 9;
    axes[2].end_padding_list = "1 1 2.5 5 10 20 40 80 160";
  }
  std::string text() const {
    const OutputWindowState& s = output_window_state();
    return inversion_definition_text(window, s.ubc3d_definitions, s.mesh_axes);
  }
  std::vector<std::string> lines() const { return text_lines(text()); }
  void write(const std::string& name, const std::string& bytes) const { write_file(name, bytes); }
  void read(const std::string& name, int16_t part) {
    read_inversion_definition_file(path(name), window, part);
  }

  OutputWindow window;
  // A read shows the stored UBC 2-D version in the window's list; nothing is chosen
  // there before.
  bool ubc2d_version_shown() {
    return window.controls.ubc2d_version.index >= 0 &&
           window.controls.ubc2d_version.index == window.edited_options().ubc2d_version;
  }
  std::shared_ptr<util::testing::ScriptedDialogs> dialogs_ =
      std::make_shared<util::testing::ScriptedDialogs>();
  std::shared_ptr<kestrine::desktop::FileDialogs> previous_dialogs_;
};

TEST_F(InversionDefinitionTest, FileHasItsFirstLineAndEightSectionsOfFixedSize) {
  output_window_state().ubc3d_definitions = full_definitions();
  const std::string whole = text();
  EXPECT_EQ(whole.find('\n'), whole.find("\r\n") + 1);
  size_t lf = 0, crlf = 0;
  for (size_t i = 0; i < whole.size(); ++i)
    if (whole[i] == '\n') ++lf, crlf += (i > 0 && whole[i - 1] == '\r');
  EXPECT_EQ(lf, 101u);
  EXPECT_EQ(crlf, 101u);
  ASSERT_EQ(whole.substr(whole.size() - 2), "\r\n");
  const std::vector<std::string> l = text_lines(whole);
  ASSERT_EQ(l.size(), 101u);
  EXPECT_EQ(l[0], "UBC3DIP Version 1.0");
  const InversionDefinitionSection sections[] = {
      kResistivitySection, kSensitivitySection, kIpInversionSection, kGeneralSection,
      kOutputSection,      kTransformSection,   kVersionSection,     kPaddingSection};
  const size_t sizes[] = {13, 6, 10, 26, 16, 3, 15, 3};
  const char* headers[] = {"[Resistivity Inversion]",  "[IP Sensitivity]",
                           "[IP Inversion]",           "[General Defintions]",
                           "[Output Defintions]",      "[Coordinate Transform]",
                           "[Version 2.1 Parameters]", "[UBC Mesh Padding]"};
  size_t at = 1;
  for (size_t s = 0; s < 8; ++s) {
    EXPECT_EQ(sections[s].header, headers[s]);
    EXPECT_EQ(sections[s].line_count, sizes[s]);
    EXPECT_EQ(l[at], headers[s]) << "section " << s + 1;
    at += 1 + sizes[s];
  }
  EXPECT_EQ(at, 101u);
}

TEST_F(InversionDefinitionTest, LinesTakeTheirFormsWhateverTheLocale) {
  UBC3DInversionDefinitions& d = output_window_state().ubc3d_definitions;
  d.method = 0;
  d.ubc_res_maxit = 15;
  d.ubc_res_min = d.ubc_res_max = d.ubc_chg_min = d.ubc_chg_max = 0.01;
  d.ubc_res_forward_tol = 0.00001f;
  d.ubc_res_nvectors = -1;
  d.ubc_res_eps = 0.01f;
  d.UBC_version = 2;
  window.controls.command.output_format.index = 2;
  window.controls.output_errors = {0, 0, 0, 1, "0", "1"};
  window.controls.command.output_secondary = 2;  // greyed
  window.controls.line_number.index = 1;         // a single line
  MeshAxes& axes = output_window_state().mesh_axes;
  axes[0] = {};
  axes[0].start_padding_count = 3;
  axes[0].start_padding_list = " 10 2 1 ";
  axes[0].end_padding_count = 3;
  axes[0].end_padding_list = "1 2 10";
  axes[2].end_padding_count = 9;
  axes[2].end_padding_list = "1 1 2.5 5 10 20 40 80 160";

  struct Case {
    std::string_view header;
    size_t offset;
    const char* line;
  };
  const Case cases[] = {
      {kResistivitySection.header, 7, "0,15"},
      {kResistivitySection.header, 12, "0,0,0,0.01"},
      {kResistivitySection.header, 13, "0,0,0.01,0.01,"},
      {kIpInversionSection.header, 10, "0,0,0.01,0.01,"},
      {kGeneralSection.header, 1, " 2 "},
      {kGeneralSection.header, 10, "0 0 0 0 0 0 0 1 0 0 0 1"},
      {kGeneralSection.header, 14, " 1 "},  // the item data of the array type
      {kGeneralSection.header, 18, "|"},
      {kGeneralSection.header, 22, "0,0"},
      {kOutputSection.header, 1, "Standard|\""},
      {kOutputSection.header, 2, " Rx: 100N Tx: 100N"},
      {kOutputSection.header, 8, "1,1,1,1,1,1,1,1,2,2,2,2,4,4,8,16 | 1,1,1,5,10"},
      // Greyed secondary voltages and, with one line, the line folder and separate lines are 0.
      {kOutputSection.header, 15, "1 0 0 0 0 1 1 1 0 0"},
      {kOutputSection.header, 16, " 1 1 1 0 0 0 0 0 0 0 0 0 0"},
      {kVersionSection.header, 1, " 2 "},
      {kVersionSection.header, 7, " 0.00001 "},
      {kVersionSection.header, 8, "-1 "},
      {kPaddingSection.header, 1, "UBC3D_X_PADDING: 3|10 2 1|3|1 2 10"},
      {kPaddingSection.header, 3, "UBC3D_Z_PADDING: 9|1 1 2.5 5 10 20 40 80 160"},
  };
  const kestrine::testing::CommaLocale comma;
  const std::vector<std::string> l = lines();
  for (const Case& c : cases)
    EXPECT_EQ(section_line(l, c.header, c.offset), c.line) << c.header << " " << c.offset;

  window.controls.component.index = 1;
  window.controls.time_windows.index = -1;
  EXPECT_EQ(section_line(lines(), kOutputSection.header, 1), "|Ex");
}

TEST_F(InversionDefinitionTest, SaveWritesThePanelsDefinitionsAndTheControlsAsTyped) {
  window.ubc3d_panel.state.texts["Text_ubc_res_maxit"] = "abc";
  window.ubc3d_panel.state.texts["Text_ubc_obs(0)"] = "survey.obs";
  window.controls.command.minimum_nlevel = "not checked";
  save_inversion_parameters(window, path("saved.inp"));
  EXPECT_TRUE(prompt_->texts().empty());
  const std::vector<std::string> l = text_lines(read_file("saved.inp"));
  EXPECT_EQ(section_line(l, kResistivitySection.header, 1), "survey.obs");
  EXPECT_EQ(section_line(l, kResistivitySection.header, 7), "0,15");
  EXPECT_EQ(section_line(l, kGeneralSection.header, 18), "not checked|");
  EXPECT_EQ(output_window_state().ubc3d_definitions.ubc_res_maxit, 15);
}

// The writers' helper writes the window as the press read it: what the window shows by
// the time a writer gets to its file (the run yields to the window's events) is not in it,
// and no window need be open.
TEST_F(InversionDefinitionTest, TheWritersHelperSavesTheWindowAsThePressReadIt) {
  window.ubc3d_panel.state.texts["Text_ubc_res_maxit"] = "25";
  window.ubc3d_panel.state.texts["Text_ubc_obs(0)"] = "pressed.obs";
  window.controls.command.minimum_nlevel = "2";
  const DefinitionWindowValues pressed = definition_window_values(window);
  window.ubc3d_panel.state.texts["Text_ubc_res_maxit"] = "40";
  window.ubc3d_panel.state.texts["Text_ubc_obs(0)"] = "later.obs";
  window.controls.command.minimum_nlevel = "9";

  const OutputHelpers helpers;
  helpers.save_inversion_parameters(path("slot.inp"), pressed);
  const std::vector<std::string> l = text_lines(read_file("slot.inp"));
  ASSERT_EQ(l.size(), 101u);
  EXPECT_EQ(section_line(l, kResistivitySection.header, 1), "pressed.obs");
  EXPECT_EQ(section_line(l, kGeneralSection.header, 18), "2|");
  EXPECT_EQ(output_window_state().ubc3d_definitions.ubc_res_maxit, 25);
  // The same values give the same file as a save from the window that showed them.
  window.ubc3d_panel.state = pressed.ubc3d_panel;
  window.controls.command.minimum_nlevel = "2";
  save_inversion_parameters(window, path("window.inp"));
  EXPECT_EQ(read_file("window.inp"), read_file("slot.inp"));

  {
    const OutputWindow other;
    EXPECT_EQ(open_output_window(), &other);
  }
  EXPECT_EQ(open_output_window(), nullptr);
  helpers.save_inversion_parameters(path("closed.inp"), pressed);
  EXPECT_EQ(read_file("closed.inp"), read_file("slot.inp"));
}

TEST_F(InversionDefinitionTest, MenuSaveAsksForTheFileAddsInpAndAsksBeforeReplacing) {
  fs::create_directories(path("elsewhere"));
  const fs::path before = fs::current_path();
  dialogs_->moves_to = path("elsewhere");
  struct Case {
    std::optional<std::string> chosen;  // none: cancelled
    std::optional<Answer> answer;       // to the question about an existing file
    const char* written;                // the file then holding the definitions
  };
  write_file("old.inp", "old");
  const Case cases[] = {
      {std::nullopt, std::nullopt, nullptr},          {path("plain"), std::nullopt, "plain.inp"},
      {path("other.txt"), std::nullopt, "other.txt"}, {path("old.inp"), Answer::No, nullptr},
      {path("old.inp"), Answer::Yes, "old.inp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen.value_or("cancel"));
    prompt_->clear();
    dialogs_->answer(c.chosen);
    if (c.answer) prompt_->queue_answer(*c.answer);
    menu_file_save_click(window);
    const kestrine::desktop::FileDialogRequest& r = dialogs_->requests.back();
    EXPECT_TRUE(r.save);
    EXPECT_EQ(r.title, "Select the inversion definition file to create");
    ASSERT_EQ(r.filters.size(), 2u);
    EXPECT_EQ(r.filters[0].description, "Inversion Definition Files (*.inp)");
    EXPECT_EQ(r.filters[0].pattern, "*.inp");
    EXPECT_EQ(r.file_name, "");
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(prompt_->texts(),
              c.answer ? std::vector<std::string>{"That file already, exists, overwrite?"}
                       : std::vector<std::string>{});
    if (c.written) {
      EXPECT_EQ(text_lines(read_file(c.written)).size(), 101u);
    }
  }
  EXPECT_FALSE(fs::exists(path("plain.inp.inp")));
}

TEST_F(InversionDefinitionTest, AFailedWriteSaysSoAndLeavesNoPartialFile) {
  save_inversion_parameters(window, path("no folder/x.inp"));
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(
      prompt_->texts()[0].rfind("An error occurred while saving the inversion parameters: ", 0),
      0u);
  EXPECT_FALSE(fs::exists(path("no folder")));

  kestrine::testing::SmallDisk disk(1 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small file system";
  const std::string file = (disk / "Orvexdb_output.inp").string();
  std::ofstream(file, std::ios::binary) << "older definitions";
  ASSERT_TRUE(disk.fill(0));
  prompt_->clear();
  save_inversion_parameters(window, file);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(
      prompt_->texts()[0].rfind("An error occurred while saving the inversion parameters: ", 0),
      0u);
  disk.unfill();
  EXPECT_EQ(kestrine::testing::file_bytes(file), "older definitions");
  EXPECT_EQ(std::distance(fs::directory_iterator(disk.path()), fs::directory_iterator()), 1);
}

TEST_F(InversionDefinitionTest, AllDefinitionsComeBackAsSaved) {
  OutputWindowState& s = output_window_state();
  s.ubc3d_definitions = full_definitions();
  fill_everything();
  const std::string saved = text();
  const UBC3DInversionDefinitions definitions = s.ubc3d_definitions;
  const MeshAxes axes = s.mesh_axes;
  const geometry::PointTransform transform = window.output_transform;
  write("all.inp", saved);

  s.ubc3d_definitions = {};
  s.mesh_axes = {};
  window.output_transform = {};
  window.controls = {};
  fill(window);
  // The reading leaves the version list on the stored version, not the file's (see
  // TheStoredUbc2dVersionWinsOverTheFilesOne); stored as saved, the text comes back whole.
  window.edited_options().ubc2d_version = 2;
  read("all.inp", kReadAllDefinitions);

  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_EQ(s.ubc3d_definitions, definitions);
  EXPECT_EQ(s.mesh_axes, axes);
  EXPECT_EQ(window.output_transform, transform);
  EXPECT_EQ(text(), saved);
  EXPECT_EQ(window.controls.output_errors.fix_vp_sign, 1);
  EXPECT_EQ(window.edited_options().res3d_include_null_ip, 1);
  EXPECT_EQ(window.edited_options().output_average, 0);
  EXPECT_TRUE(window.controls.visible.transform_button_red);
  EXPECT_TRUE(ubc2d_version_shown());
  // The panel shows what was read.
  EXPECT_EQ(window.ubc3d_panel.state.text("Text_ubc_res_maxit"), "22");
  EXPECT_EQ(window.ubc3d_panel.state.text("Text_ubc_obs", 14), "file14.dat");
}

// The file's UBC 2-D version is read into the list, then the load after the reading
// selects the stored version again, whatever the file held.
TEST_F(InversionDefinitionTest, TheStoredUbc2dVersionWinsOverTheFilesOne) {
  fill_everything();
  window.edited_options().ubc2d_version = 0;
  window.controls.ubc2d_version.index = 2;
  write("chosen.inp", text());
  window.controls.ubc2d_version.index = 1;

  read("chosen.inp", kReadAllDefinitions);

  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_EQ(window.controls.ubc2d_version.index, 0);
  EXPECT_EQ(window.edited_options().ubc2d_version, 0);
}

TEST_F(InversionDefinitionTest, SingleLineAndGreyedBoxesComeBackCleared) {
  OutputCommandControls& cmd = window.controls.command;
  cmd.output_line_to_directory = cmd.output_separate_line = 1;
  cmd.output_emc = 2;
  window.controls.line_number.index = 1;
  write("one.inp", text());
  cmd.output_emc = 1;
  window.controls.line_number.index = 0;
  read("one.inp", kReadGeneral);
  EXPECT_EQ(cmd.output_line_to_directory, 0);
  EXPECT_EQ(cmd.output_separate_line, 0);
  EXPECT_EQ(cmd.output_emc, 0);
  EXPECT_EQ(window.controls.line_number.index, 1);
  // The "*" of a window set is not written and the set is found again without it.
  EXPECT_EQ(window.controls.time_windows.index, 0);
}

TEST_F(InversionDefinitionTest, EachMenuEntryReadsOnlyItsOwnSections) {
  OutputWindowState& s = output_window_state();
  s.ubc3d_definitions = full_definitions();
  fill_everything();
  const std::string saved = text();
  write("file.inp", saved);

  struct Case {
    int16_t part;
    bool resistivity, sensitivity, ip, general, output, transform, version, padding;
  };
  const Case cases[] = {
      {kReadAllDefinitions, true, true, true, true, true, true, true, true},
      {kReadResistivity, true, false, false, false, false, false, false, false},
      {kReadSensitivity, false, true, false, false, false, false, false, false},
      {kReadIpInversion, false, false, true, false, false, false, false, false},
      {kReadGeneral, false, false, false, true, true, false, false, false},
      {kReadTransform, false, false, false, false, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    s.ubc3d_definitions = {};
    s.mesh_axes = {};
    window.output_transform = {};
    window.controls = {};
    fill(window);
    window.edited_options().clip_limits_valid = -1;
    read("file.inp", c.part);
    const UBC3DInversionDefinitions& d = s.ubc3d_definitions;
    EXPECT_EQ(d.ubc_res_maxit == 22, c.resistivity);
    EXPECT_EQ(d.ubc_sen_tol == 4, c.sensitivity);
    EXPECT_EQ(d.ubc_chg_chi == 2.5f, c.ip);
    EXPECT_EQ(window.controls.mx_start == "12.5", c.general);
    EXPECT_EQ(window.controls.command.cell_split == "2", c.output);
    EXPECT_EQ(window.output_transform.rotation == 12.5, c.transform);
    EXPECT_EQ(window.controls.visible.transform_button_red, c.transform);
    EXPECT_EQ(d.ubc_res_nvectors == 12, c.version);
    EXPECT_EQ(s.mesh_axes[0].start_padding_count == 3, c.padding);
    EXPECT_TRUE(ubc2d_version_shown());
    // The coordinates' handler runs after the reading for the whole file and the
    // transform only; it puts the clip limits back to the map.
    EXPECT_EQ(window.edited_options().clip_limits_valid == 0, c.part == 0 || c.part == 5);
    EXPECT_FALSE(view::view_state().control_event_guard);
  }
}

TEST_F(InversionDefinitionTest, MissingAndForeignFilesAreRefusedWithNothingChanged) {
  write("lower.inp", "ubc3dip Version 1.0\r\n[Resistivity Inversion]\r\nx.obs\r\n");
  write("bare.inp", "UBC3DIP\r\n[Resistivity Inversion]\r\nbare.obs\r\n");
  struct Case {
    const char* file;
    const char* message;
  };
  const Case cases[] = {{"missing.inp", "That file does not exist"},
                        {"lower.inp", "That file does not have the correct format"}};
  for (const Case& c : cases) {
    prompt_->clear();
    read(c.file, kReadAllDefinitions);
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(output_window_state().ubc3d_definitions.ubc_files[0], "");
    EXPECT_FALSE(ubc2d_version_shown());
    EXPECT_EQ(window.ubc3d_panel.state.text("Text_ubc_res_maxit"), "15");
  }
  prompt_->clear();
  read("bare.inp", kReadAllDefinitions);
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_EQ(output_window_state().ubc3d_definitions.ubc_files[0], "bare.obs");
  EXPECT_TRUE(ubc2d_version_shown());
}

TEST_F(InversionDefinitionTest, MenuReadAsksForAnInpFile) {
  write("menu.inp", "UBC3DIP Version 1.0\r\n[Resistivity Inversion]\r\nmenu.obs\r\n");
  dialogs_->answer(std::nullopt);
  menu_read_file_click(window, kReadAllDefinitions);
  EXPECT_FALSE(ubc2d_version_shown());
  dialogs_->answer(path("menu.inp"));
  menu_read_file_click(window, kReadResistivity);
  const kestrine::desktop::FileDialogRequest& r = dialogs_->requests.back();
  EXPECT_EQ(r.title, "Select the inversion definition file");
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.filters[0].description, "Inversion definition Files");
  EXPECT_EQ(r.filters[0].pattern, "*.inp;*.inp");
  EXPECT_EQ(output_window_state().ubc3d_definitions.ubc_files[0], "menu.obs");
}

TEST_F(InversionDefinitionTest, OlderFilesGetTheirDefaultsAndTheirTokensReadRightly) {
  OutputWindowState& s = output_window_state();
  s.ubc3d_definitions = full_definitions();
  const std::string saved = text();
  write("older.inp", replaced_line(saved, kGeneralSection.header, 22, "1"));
  window.controls.command.clip_electrodes = 1;
  read("older.inp", kReadGeneral);
  EXPECT_EQ(window.controls.area.apply_limits, 1);
  EXPECT_EQ(window.controls.command.clip_electrodes, 0);

  const auto general = [&](const char* line) {
    write("older.inp", replaced_line(saved, kGeneralSection.header, 10, line));
    window.controls = {};
    fill(window);
    window.controls.command.res3d_include_null_ip = 1;
    read("older.inp", kReadGeneral);
    return window.controls.output_errors;
  };
  OutputErrorControls e = general("1 1 0 0 0 0 0 1 0 25.0 3");
  EXPECT_EQ(e.distance_radius, "25.0");
  EXPECT_EQ(e.distance_weight, "3");
  EXPECT_EQ(e.fix_vp_sign, 0);
  EXPECT_EQ(window.controls.command.res3d_include_null_ip, 1);  // no null-IP flag: unchanged
  e = general("1 1 0 0 0 0 0 1 25.0 3");
  EXPECT_EQ(e.distance_radius, "25.0");
  EXPECT_EQ(e.distance_weight, "3");
  e = general("1 1 0 0 0 0 0 1 25 3");
  EXPECT_EQ(e.distance_radius, "3");
  EXPECT_EQ(e.distance_weight, "");
  EXPECT_TRUE(window.controls.errors.resistivity_chosen);

  write("older.inp", replaced_line(saved, kGeneralSection.header, 20, "7"));
  read("older.inp", kReadGeneral);
  EXPECT_EQ(window.controls.command.coordinate_rounding_y, "7");

  write("older.inp", replaced_line(saved, kResistivitySection.header, 13, "1"));
  read("older.inp", kReadResistivity);
  const UBC3DInversionDefinitions& d = s.ubc3d_definitions;
  EXPECT_EQ(d.ubc_res_weight, 1);
  EXPECT_EQ(d.ubc_res_bound, 0);
  EXPECT_EQ(d.ubc_res_min, 0.01);
  EXPECT_EQ(d.ubc_res_max, 100);
  EXPECT_EQ(d.ubc_res_bounds_file, "");
}

TEST_F(InversionDefinitionTest, ACutFileIsReadAsFarAsItGoesAndSelectsNoMissingEntry) {
  OutputWindowState& s = output_window_state();
  s.ubc3d_definitions = full_definitions();
  fill_everything();
  const std::vector<std::string> l = lines();
  const size_t cut_at[] = {5, 12, 45, 60, 90, 100};
  for (const size_t cut : cut_at) {
    SCOPED_TRACE(cut);
    std::string cut_text;
    for (size_t i = 0; i < cut; ++i) cut_text += l[i] + "\r\n";
    write("cut.inp", cut_text);
    s.ubc3d_definitions = {};
    window.controls = {};
    fill(window);
    read("cut.inp", kReadAllDefinitions);
    EXPECT_TRUE(prompt_->texts().empty());
    EXPECT_EQ(s.ubc3d_definitions.ubc_files[0], "/runs/a b/file0.dat");
    // Fields beyond the cut keep what they held.
    if (cut < 14) {
      EXPECT_EQ(s.ubc3d_definitions.ubc_res_bound, 0);
    }
  }
  // Positions outside their lists leave the lists as they are.
  std::string bad = replaced_line(text(), kGeneralSection.header, 1, " 40 ");
  bad = replaced_line(bad, kGeneralSection.header, 15, " 9 ");
  write("bad.inp", bad);
  window.controls.command.output_format.index = 1;
  read("bad.inp", kReadGeneral);
  EXPECT_EQ(window.controls.command.output_format.index, 1);
  EXPECT_LT(window.controls.data_sense.index,
            static_cast<int32_t>(window.controls.data_sense.items.size()));
}

}  // namespace
}  // namespace orvex::output
