#include "dao/dao_error.h"

namespace kestrine::dao {

Error::Error(int number, std::string description)
    : std::runtime_error(description), number_(number), description_(std::move(description)) {}

void raise(int number, const std::string& description) { throw Error(number, description); }

}  // namespace kestrine::dao
