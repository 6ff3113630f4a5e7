// The line, field and date helpers on a text export written by an instrument's
// transfer software (CR LF lines, blank-separated columns, dd.mm.yyyy dates).
#include "util/date_text.h"
#include "util/day_count.h"
#include "util/locale_numbers.h"
#include "util/text_fields.h"
#include "util/text_lines.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace orvex::util;

TEST(UtilRealFile, InstrumentTextExportReadsLineByLine)
{
    const std::string path = std::string(KESTRINE_TESTDATA_DIR) + "/iris-prosys/small_data.txt";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    EXPECT_EQ(detect_line_ends(in), 0);  // CR LF file

    std::vector<std::string> lines;
    while (in.peek() != std::char_traits<char>::eof())
        lines.push_back(read_text_line(in));
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0].substr(0, 14), " El-array Spa.");

    // The platform line input gives the same lines for a CR-based file.
    in.clear();
    in.seekg(0);
    for (const std::string& expected : lines)
        EXPECT_EQ(read_line_unless_eof(in), expected);
    EXPECT_EQ(read_line_unless_eof(in), "");

    struct Expected { std::size_t line; double channel; int hour, minute, second; };
    for (const Expected& e : std::vector<Expected>{{1, 1, 9, 12, 33}, {9, 9, 9, 12, 33},
                                                   {10, 4, 10, 3, 59}, {16, 1, 10, 5, 1}}) {
        std::string line = lines[e.line];
        int32_t count = 0;
        std::vector<std::string> fields;
        split_fields(count, line, ",", fields);  // no comma: split at blanks
        ASSERT_EQ(count, 18) << lines[e.line];
        EXPECT_EQ(fields[0], "Mixed");
        EXPECT_EQ(leading_number(fields[std::size_t(count) - 3]), e.channel);
        int32_t status = 99;
        const double when = parse_date_time(fields[std::size_t(count) - 2],
                                            fields[std::size_t(count) - 1], 1, ".", ":", status);
        ASSERT_EQ(status, 0) << lines[e.line];
        const DateParts p = date_parts(when);
        EXPECT_EQ((std::vector<int>{p.year, p.month, p.day, p.hour, p.minute, p.second}),
                  (std::vector<int>{2011, 8, 16, e.hour, e.minute, e.second}));
    }
}
