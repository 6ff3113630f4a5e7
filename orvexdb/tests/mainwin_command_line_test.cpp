// The start-up command line's grammar: a bare database path, or keyword pairs whose
// value ends at the next blank, of which only EMLAYER may be followed by more pairs.
#include "mainwin/command_line.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace orvex::mainwin
