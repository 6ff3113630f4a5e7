// What another process sees of the database engine's locks on a file this test has
// open: any close of a descriptor of the file in this process drops them.
#pragma once

#include <filesystem>

namespace kestrine::testing {

// The engine marks each connection to a file in write-ahead journal mode by a read lock
// on byte 128 of the file's shared-memory file ("-shm") for as long as the connection
// is open: another client that finds no such lock takes itself for the only one and
// resets the shared memory under this one. True when another process sees the mark.
bool shared_memory_marked_in_use(const std::filesystem::path& database);
// The same for the shared lock the engine holds on the database file itself while a
// connection in that mode has it open (so that nobody changes its journal under it).
bool database_marked_in_use(const std::filesystem::path& database);

}  // namespace kestrine::testing
