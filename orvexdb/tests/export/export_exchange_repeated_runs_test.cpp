// An exchange-format run twice in one process writes the same files: the line matrix,
// the levels, the counters and the batch of a run start afresh with every run.
#include "exchange_test_support.h"
#include "press_options_test_support.h"

#include "export/output_format_code.h"

#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace orvex::output {
namespace {

namespace fs = std::filesystem;
using Code = OutputFormatCode;
using kestrine::dao::Value;
using ExchangeRepeatedRunTest = exchange_testing::ExchangeTest;

TEST_F(ExchangeRepeatedRunTest, ASecondRunWritesTheSameFiles) {
  // Two lines of different lengths and levels, each into its folder and the all-lines
  // file, with the batch definition.
  for (double c1 : {0.0, 25.0, 50.0}) reading("100N", "100N", c1);
  for (double c1 : {10.0, 60.0}) reading("200N", "200N", c1, {{"NLevel", Value(2.0)}});
  test_options().line_folders = 1;
  test_options().separate_lines = 1;
  const ExchangeWriterTable& table = exchange_writer_table();
  for (const Code code : {Code::GeosoftAmira, Code::Zonge, Code::Gpx, Code::ElrecBinary,
                          Code::AsegGdf, Code::AsegEsf}) {
    const ExchangeFormat* format = find_exchange_format(table, code);
    ASSERT_NE(format, nullptr);
    SCOPED_TRACE(std::string(format->name));
    test_options().format_code = code_number(code);
    std::map<std::string, std::string> runs[2];
    for (auto& files : runs) {
      prompt_->clear();
      if (format->asks_all_lines_name)
        prompt_->queue_input(
            (out / (database_base() + std::string(format->all_lines_ending))).string());
      ASSERT_EQ(run_exchange_export(request_for(std::nullopt), table), OutputStatus::Written)
          << ::testing::PrintToString(prompt_->texts());
      for (const std::string& name : written())
        files[name] = kestrine::testing::file_bytes(out / name);
      fs::remove_all(out);
      fs::create_directories(out);
    }
    ASSERT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[1], runs[0]);
  }
}

}  // namespace
}  // namespace orvex::output
