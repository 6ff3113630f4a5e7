// A press of "Output Data" as a user makes it: the output window loaded afresh on a tree
// without a widget, every node ticked, the format chosen and the folder given.
#pragma once

#include "scripted_file_dialogs.h"

#include "export/output_format_code.h"
#include "export/output_window_state.h"
#include "export/window/output_data_command.h"
#include "export/window/output_window.h"
#include "processing/nodes/node_tree.h"

#include "prompt/prompt.h"
#include "prompt/scripted_prompt.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvex::testing {

class TickedOutputTree final : public output::OutputSurveyTree, public processing::NodeTree {
 public:
  void Clear() override { nodes_.clear(); }
  int AddNode(int relative, int, const std::string& key, const std::string&) override {
    nodes_.push_back({key, relative});
    return static_cast<int>(nodes_.size());
  }
  int GetKeyNode(const std::string& key) const override {
    for (size_t i = 0; i < nodes_.size(); ++i)
      if (nodes_[i].key == key) return static_cast<int>(i + 1);
    return 0;
  }
  int NodeChildren(int node) const override {
    int n = 0;
    for (const Node& c : nodes_) n += c.parent == node ? 1 : 0;
    return n;
  }
  void setNodeChecked(int, bool) override {}
  void EnsureVisible(int) override {}
  int32_t NodeCount() const override { return static_cast<int32_t>(nodes_.size()); }
  bool NodeChecked(int32_t) const override { return true; }
  int32_t NodeParent(int32_t node) const override { return nodes_.at(node - 1).parent; }
  std::string GetNodeKey(int32_t node) const override { return nodes_.at(node - 1).key; }

 private:
  struct Node {
    std::string key;
    int parent;
  };
  std::vector<Node> nodes_;
};

// The messages of one press in the format into `folder`, with the window's defaults (the
// first time-window entry, a rounding of 1) and what `choose` sets besides; the save
// dialog answers the Res3dinv file name in the folder and leaves the folder current, as
// a windowed one may. `adjust` sets options past the defaults as soon as the format is
// chosen. The messages go to a prompt of their own; `restore` is put back.
inline std::vector<std::string> press_output_data(
    output::OutputFormatCode code, const std::filesystem::path& folder,
    kestrine::testing::ScriptedFileDialogs& dialogs,
    const std::shared_ptr<kestrine::prompt::Prompt>& restore,
    const std::function<void(output::OutputWindow&)>& choose = {},
    const std::function<void(output::OutputWindowControls&)>& adjust = {}) {
  output::OutputWindow window;
  TickedOutputTree tree;
  output::reset_output_window_state();
  window.load(tree, nullptr);
  window.site_map.tree = &tree;
  output::OutputWindowControls& c = window.controls;
  c.command.output_format.index = output::code_number(code);
  window.output_format_click();
  if (adjust) adjust(c);
  std::filesystem::create_directories(folder);
  c.output_folder = folder.string();
  if (c.output_coordinates.index < 0) window.select(c.output_coordinates, 0);
  window.select(c.output_time_windows, 0);
  c.command.coordinate_rounding_x = "1";
  c.command.coordinate_rounding_y = "1";
  if (choose) choose(window);
  dialogs.answer((folder / "survey_res3d.dat").string());
  dialogs.moves_to = folder;
  auto quiet = std::make_shared<kestrine::prompt::ScriptedPrompt>();
  kestrine::prompt::install_prompt(quiet);
  output::output_data_command(window);
  kestrine::prompt::install_prompt(restore);
  dialogs.answers.clear();
  return quiet->texts();
}

}  // namespace orvex::testing
