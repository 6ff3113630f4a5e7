// A 2-D export over a survey database that writes its files: the window's mesh and
// model values as "Output Data" leaves them, the section grid record as a recording
// double, a run of a writer for one line entry and the files it wrote.
#pragma once

#include "twod_export_test_support.h"
#include "twod_line_records_test_support.h"
#include "line_words_test_support.h"
#include "press_options_test_support.h"

#include "export/twod/ubc2d/davo2z_export.h"
#include "export/twod/res2d/res2d_export.h"
#include "export/twod/section_geometry.h"
#include "export/twod/twod_export_frame.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::output::twod_testing {

using output::testing::words;

class TwoDFileExportTest : public TwoDExportTest {
 protected:
  void SetUp() override {
    TwoDExportTest::SetUp();
    out_ = path("out");
    std::filesystem::create_directories(out_);
    window_mesh_defaults();
    UBC3DInversionDefinitions& d = output_window_state().ubc3d_definitions;
    d.ubc_res_initial_value[1] = d.ubc_res_ref[1] = 100;
    d.ubc_chg_ini[1] = d.ubc_chg_ref[1] = 1;
    test_options().ubc2d_version = 1;
    // The section grid record: each file written holds its title and grid file.
    SectionGridHooks& hooks = section_grid_hooks();
    hooks.set_line_section = [this](const LineSectionGeometry& line) { section = line; };
    hooks.name_section_grid = [this](const std::string& title, const std::string& grid) {
      grid_title = title;
      grid_file = grid;
    };
    hooks.write_section_grid = [this](const std::string& p) {
      std::ofstream(p, std::ios::binary) << grid_title << "\n" << grid_file << "\n";
    };
  }
  void TearDown() override {
    reset_section_grid_hooks();
    TwoDExportTest::TearDown();
  }

  // A used reading with resistivity and IP on line `line` (number `number`), elevations
  // rising 1 m per 25 m.
  int32_t line_reading(double c1, const std::string& line = "100N", double number = 100,
                       TwoDColumns changes = {}) {
    TwoDColumns columns = with_ip(10.0f);
    columns["TxLine"] = columns["RxLine"] = Value(line);
    columns["TxLineNumber"] = columns["RxLineNumber"] = Value(number);
    const char* names[] = {"C1", "C2", "P1", "P2"};
    for (int i = 0; i < 4; ++i)
      columns[std::string(names[i]) + "Z"] = Value(100.0 + (c1 + 25.0 * i) / 25);
    for (auto& [name, value] : changes) columns[name] = value;
    return reading(c1, columns);
  }

  // Runs the writer as "Output Data" does; the messages it showed. The records of the
  // last pair written are kept in records_.
  // The answers to the run's input boxes are taken from `inputs` (no value: Cancel).
  std::vector<std::string> run(const std::string& entry, std::optional<OutputLinePair> pair = {}) {
    prompt_->clear();
    for (const std::optional<std::string>& input : inputs) prompt_->queue_input(input);
    inputs.clear();
    for (const kestrine::prompt::Answer answer : answers) prompt_->queue_answer(answer);
    answers.clear();
    OutputRequest request;
    request.options = test_options();
    request.selection = test_choices();
    request.choices = window_choices;
    // The mesh boxes as the press copies them from what its checks decoded into the window.
    request.choices.mesh_boxes = static_cast<const InversionMeshBoxes&>(output_window_state());
    request.output_folder = out_;
    request.line_entry = entry;
    request.line_pair = std::move(pair);
    request.helpers = helpers;
    TwoDWriterBody body =
        writer == TwoDWriterKind::Res2d ? res2d_writer_body() : davo2z_writer_body();
    body.write_pair = [this, write = body.write_pair](TwoDPairContext& p) {
      write(p);
      records_ = p.run->selection;
    };
    status = run_twod_export(writer, body, request);
    return prompt_->texts();
  }
  // The window's other choices the run's request carries.
  OutputWindowChoices window_choices;
  std::vector<std::string> run_line(const std::string& line = "100N") {
    return run(" Rx: " + line + " Tx: " + line, OutputLinePair{line, 100, line, 100});
  }

  // The files under the output folder, relative to it ("Line_100N/Line_100N.msh").
  std::set<std::string> written() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(out_))
      if (e.is_regular_file())
        names.insert(std::filesystem::relative(e.path(), out_).generic_string());
    return names;
  }
  // The lines of a written file, without their CR LF.
  std::vector<std::string> lines_of(const std::string& name) const {
    std::vector<std::string> lines;
    std::istringstream in(read_file("out/" + name));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  int64_t location_rows() {
    auto rs = db().OpenRecordset("SELECT COUNT(*) FROM [UBC2D Locations Table]");
    return rs.Fields(0).value().as_long();
  }

  TwoDWriterKind writer = TwoDWriterKind::Davo2z;
  std::vector<std::optional<std::string>> inputs;
  // The answers to the run's questions (Yes to replace the files already there).
  std::vector<kestrine::prompt::Answer> answers;
  std::filesystem::path out_;
  OutputStatus status = OutputStatus::Stopped;
  LineSectionGeometry section;
  std::string grid_title, grid_file;
  // The helpers the run calls: the program's own on a fixed clock, unless a test puts its
  // doubles in.
  OutputHelpers helpers = fixed_clock_helpers();
};

}  // namespace orvex::output::twod_testing
