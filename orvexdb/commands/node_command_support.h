// What the survey-tree commands share: the guards, the end of the working copy before a
// bulk change, the node IDs of a subtree read from [Survey Structure], one transaction
// per command, and the reload of the tree that ends every command.
#pragma once

#include "commands/survey_tree_services.h"
#include "processing/nodes/node_tree.h"

#include "dao/dao.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::commands {

// The busy flag: a node is being shown or a tree node removed.
bool survey_tree_busy();

// The ID of tree node `node`, 0 when the tree has no such node.
int32_t tree_node_id(const processing::NodeTree& tree, int32_t node);

// Writes an edited working copy back and drops it, so that it cannot bring removed or
// re-owned readings back later. False (the failure already shown) when the copy could
// not be written back: the command must not go on.
bool end_working_copy();

// The node and all its descendants by [Survey Structure] Owner links, the node first;
// a row reached twice (an owner loop) is taken once.
std::vector<int32_t> subtree_node_ids(kestrine::dao::Database& db, int32_t node_id);

// Runs the changes of one command in one transaction. On failure everything is rolled
// back, the error shown after `lead`, and false returned.
bool run_in_transaction(std::string_view lead,
                        const std::function<void(kestrine::dao::Database&)>& work);

// Opens the shared recordsets of [Survey Structure], [Survey Data Files] and the
// readings again, so that they see the rows the statements changed.
void reopen_shared_recordsets();

// The end of every command: the tree loaded again, the counts renewed, current_node -1,
// then the node `show` (the first node holding data when 0) shown through `services`.
void reload_survey_tree(int32_t show = 0,
                        const SurveyTreeServices& services = program_survey_tree_services());

// The current user, for the audit rows.
std::string audit_user();

}  // namespace orvex::commands
