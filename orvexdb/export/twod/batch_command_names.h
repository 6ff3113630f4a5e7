// File names and paths as the Windows command interpreter must see them in the batch
// files the 2-D exports write beside their inputs.
#pragma once

#include <string>
#include <string_view>

namespace orvex::output {

// The name as one argument of a batch command: enclosed in double quotes when it holds
// a blank or one of & | < > ^ %, which the interpreter would otherwise take apart or
// read as an operator; any other name as it stands. Pass the whole name with its
// suffix ("Line 1_vp.inp"), so the quotes enclose both.
std::string batch_file_argument(std::string_view name);

}  // namespace orvex::output
