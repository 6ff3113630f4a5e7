#pragma once
// The expression functions of the system's SQL, registered in each engine connection.
#include <string>

struct sqlite3;

namespace kestrine::dao::jet {

void register_functions(sqlite3* db);

// Functions report errors as "#<number>#<description>" so the layer can raise them
// with the number the callers know; decodes such a message (number 0 when plain).
int decode_function_error(const std::string& message, std::string& description);

}  // namespace kestrine::dao::jet
