// Small EPSG datasets for the import tests: the SQL kept in tests/data, changed by a few
// statements where a test needs a fault, written to an SQLite file as a converted
// dataset would be (no catalogue of ours).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qelgrid::testing {

// The text of a file of the tests' data folder.
std::string qelgrid_test_data_text(const std::string& name);

// Runs the statements on a new SQLite file at path (ATTACH and the like included);
// throws with the engine's message when one fails.
void write_sqlite_dataset(const std::filesystem::path& path, const std::vector<std::string>& sql);

// The small dataset with the changes run after it.
void write_small_epsg_dataset(const std::filesystem::path& path,
                              const std::vector<std::string>& changes = {});

}  // namespace qelgrid::testing
