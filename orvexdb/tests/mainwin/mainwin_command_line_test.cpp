// The start-up command line's grammar: a bare database path, or keyword pairs whose
// value ends at the next blank, of which only EMLAYER may be followed by more pairs.
#include "mainwin/startup/batch_arguments.h"
#include "mainwin/startup/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace orvex::mainwin {
namespace {

TEST(CommandLineGrammar, PathsPairsAndTheirEnds) {
  struct Case {
    const char* line;
    const char* path;
    std::vector<std::vector<std::string>> pairs;  // keyword, value, rest
  };
  const Case cases[] = {
      {"\"/my data/s.mdb\"", "/my data/s.mdb", {}},
      {"   ", "", {}},
      {"update=/x.mdb", "", {{"UPDATE", "/x.mdb", ""}}},
      {"EMLAYER=a.ctl UPDATE=/x.mdb", "", {{"EMLAYER", "a.ctl", ""}, {"UPDATE", "/x.mdb", ""}}},
      // An unknown keyword is dropped with its value; later pairs still count.
      {"COLOUR=red EMLAYER=b.bat", "", {{"EMLAYER", "b.bat", ""}}},
      // The keywords that end the line take the rest of it, quotes turned into blanks.
      {"EMINVERT= \"/d/s.mdb\" 100 FORWARD=2 RESUME ctl model",
       "",
       {{"EMINVERT", "/d/s.mdb", "100 FORWARD=2 RESUME ctl model"}}},
      {"EMOUTPUT=/d/s.mdb 7 /d/out defs.txt EMLAYER=c.ctl",
       "",
       {{"EMOUTPUT", "/d/s.mdb", "7 /d/out defs.txt EMLAYER=c.ctl"}}},
      {"UPDATE=", "", {{"UPDATE", "", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ParsedCommandLine parsed = parse_command_line(c.line);
    EXPECT_EQ(parsed.database_path, c.path);
    std::vector<std::vector<std::string>> pairs;
    for (const CommandPair& p : parsed.pairs) pairs.push_back({p.keyword, p.value, p.rest});
    EXPECT_EQ(pairs, c.pairs);
  }
}

TEST(CommandLineGrammar, HelpAloneAsksForTheUsageAndIsNoDatabase) {
  const std::pair<const char*, bool> cases[] = {
      {"--help", true},
      {"-h", true},
      {" \"-?\" ", true},
      {"/?", true},
      // Within a path or beside other words it is part of them.
      {"/data/--help.mdb", false},
      {"--help UPDATE=/x.mdb", false},
      {"help", false}};
  for (const auto& [line, usage] : cases) {
    SCOPED_TRACE(line);
    const ParsedCommandLine parsed = parse_command_line(line);
    EXPECT_EQ(parsed.usage_requested, usage);
    if (usage) {
      EXPECT_EQ(parsed.database_path, "");
    }
  }
  EXPECT_NE(std::string(command_line_usage()).find("Usage: Orvexdb"), std::string::npos);
  EXPECT_TRUE(is_batch_command_line("DEBUG UPDATE=/x.mdb"));
  EXPECT_FALSE(is_batch_command_line("DEBUG /x.mdb"));
}

TEST(CommandLineGrammar, InversionWordsAreWholeWordsInAnyOrder) {
  struct Case {
    const char* rest;
    const char* error;  // "" when the words are valid
    InversionWords words;
  };
  const Case cases[] = {
      {"100 FORWARD=2 RESUME PREVIOUSMODEL=0.05 ctl model",
       "",
       {"100", 1, 2, 1, 0.05f, "ctl", "model"}},
      {"100 ctl PREVIOUSMODEL=0.05 resume model forward=2",
       "",
       {"100", 1, 2, 1, 0.05f, "ctl", "model"}},
      {"100 FORWARD=2 ctl", "", {"100", 0, 2, 0, 0, "ctl", ""}},
      {"100", "", {"100", 0, 0, 0, 0, "", ""}},
      // A name holding an option word is a name, and a long threshold is read whole.
      {"7 NoResume PREVIOUSMODEL=0.0000125", "", {"7", 0, 0, 1, 0.0000125f, "NoResume", ""}},
      {"7 FORWARD=x1", "The specified forward model option is invalid", {}},
      {"7 FORWARD=123", "The specified forward model option is invalid", {}},
      {"7 PREVIOUSMODEL=abc", "The specified previous model threshold is not valid", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rest);
    InversionWords w;
    const std::optional<std::string> error = parse_inversion_words(c.rest, w);
    EXPECT_EQ(error.value_or(""), c.error);
    if (error) continue;
    EXPECT_EQ(w.line_word, c.words.line_word);
    EXPECT_EQ(w.resume, c.words.resume);
    EXPECT_EQ(w.forward_option, c.words.forward_option);
    EXPECT_EQ(w.previous_model_flag, c.words.previous_model_flag);
    EXPECT_EQ(w.previous_model_threshold, c.words.previous_model_threshold);
    EXPECT_EQ(w.control_name, c.words.control_name);
    EXPECT_EQ(w.model_name, c.words.model_name);
  }
}

TEST(CommandLineGrammar, ImportedRunsGetADatabaseBesideTheRunFolder) {
  struct Case {
    const char* source;      // control file, or run folder of a folder list
    const char* first_line;  // nullptr for a run folder
    const char* database;    // "" when refused
  };
  const Case cases[] = {
      {"/runs/L100/emlayer.ctl", "job_Alpha.ctl", "/runs/Alpha_L100.mdb"},
      {"/runs/L100/emlayer.ctl", "Beta.v2.ctl", "/runs/Beta.v2_L100.mdb"},
      {"/runs/Proj_Alpha/L100", nullptr, "/runs/Alpha_L100.mdb"},
      {"/runs/Proj_Alpha/L100/", nullptr, "/runs/Alpha_L100.mdb"},
      // Names that would leave the folder are refused.
      {"/runs/L100/emlayer.ctl", "../../etc/passwd", ""},
      {"/runs/L100/emlayer.ctl", "x_...ctl", ""},
      {"/L100", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const std::optional<ImportedRunNames> names =
        c.first_line ? names_for_control_file(c.source, c.first_line)
                     : names_for_run_folder(c.source);
    EXPECT_EQ(names ? names->database : "", c.database);
  }
  EXPECT_FALSE(file_name_component("a/b"));
  EXPECT_FALSE(file_name_component("a\\b"));
  EXPECT_FALSE(file_name_component(std::string_view("a\0b", 3)));
  EXPECT_EQ(file_name_component("L100").value_or(""), "L100");
}

}  // namespace
}  // namespace orvex::mainwin
