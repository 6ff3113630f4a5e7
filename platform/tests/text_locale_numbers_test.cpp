// Numbers read from file texts decide most texts without the locale; every text reads
// as the locale's own reading gives it, under the C locale and under users' locales.
#include "text/locale_numbers.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

class Draws {
 public:
  uint32_t next(uint32_t n) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state_ >> 33) % n;
  }

 private:
  uint64_t state_ = 42;
};

std::string digits(Draws& d, uint32_t count) {
  std::string s;
  for (uint32_t i = 0; i < count; ++i) s += static_cast<char>('0' + d.next(10));
  return s;
}

// Decimal texts of every shape a file holds, and short texts of the characters that
// numbers, dates and labels share.
std::vector<std::string> drawn_texts() {
  Draws d;
  std::vector<std::string> texts;
  for (int i = 0; i < 20000; ++i) {
    std::string s;
    if (d.next(4) == 0) s += d.next(2) ? '-' : '+';
    s += digits(d, d.next(18));
    if (d.next(3)) s += '.' + digits(d, d.next(20));
    if (d.next(4) == 0)
      s +=
          std::string(d.next(2) ? "e" : "E") + (d.next(2) ? "-" : "") + std::to_string(d.next(330));
    if (d.next(10) == 0) s = " " + s + "\t";
    texts.push_back(s);
  }
  const std::string alphabet = "0123456789.,+-eE :/iInNfFaAx";
  for (int i = 0; i < 20000; ++i) {
    std::string s;
    for (uint32_t k = 1 + d.next(7); k > 0; --k) s += alphabet[d.next(alphabet.size())];
    texts.push_back(s);
  }
  return texts;
}

TEST(LocaleNumbers, EveryTextReadsAsTheLocaleReadsIt) {
  std::vector<std::string> texts = {
      "",
      " ",
      "1",
      "-0",
      "+1.5",
      ".5",
      "-.5",
      "5.",
      "1.e5",
      "1E+05",
      "00012",
      "1,5",
      "12,345",
      "1 5",
      "inf",
      "-INF",
      "nan",
      "NaN",
      "Infinity",
      "245N",
      "100n",
      "-12.5S",
      " 1000 N ",
      "N100",
      "1inf",
      "inf1",
      "nan5",
      "-1INF",
      "1.5e3f",
      "12a",
      "0xA",
      "1e400",
      "1e-400",
      "1e-310",
      "0x10",
      "1e",
      "e5",
      "--1",
      "1d",
      "2014-09-21",
      "20:41:47",
      "9/21/2014",
      "Mixed / non conventional",
      "1\xC2\xA0"
      "000",
      "\xD9\xA1\xD9\xA2",
      "1\xE2\x80\xAF"
      "000,5",
      "\xE2\x88\x92"
      "3",
      "12.5\xC2\xA0",
      "1e0000000000000000000000000000000000005",
      "0.00000000000000000000000000000000000000000000000000000000000000000000001",
      "123456789012345678901234567890123456789012345",
      "2.2250738585072014e-308",
      "1.7976931348623157e308",
      "1.7976931348623159e308",
      "1\t5",
      "\v12\f",
      "\r\n7\r\n"};
  // The edges of the shape read without the C form's parser: 2^53 and 2^53 + 1, 19 and 20
  // digits, 22 and 23 decimals, and near-numbers of its characters.
  for (const char* t : {"-0.00",
                        "+.0",
                        "000000000000000000000000000000000012.5",
                        "9007199254740992",
                        "9007199254740993",
                        "900719925474099.2",
                        "900719925474099.3",
                        "0.9007199254740993",
                        "9999999999999999999",
                        "99999999999999999999",
                        "18446744073709551617",
                        "123456789012345",
                        "1234567890123456",
                        "999999999999999.9",
                        "0.999999999999999",
                        "0.0000000000000000000001",
                        "0.00000000000000000000001",
                        "1.0000000000000000000001",
                        "0.1",
                        "-423.56",
                        "5.5.",
                        "1..5",
                        "-",
                        "+.",
                        ".",
                        "1.5-",
                        "1 ",
                        " -7.25\t"})
    texts.emplace_back(t);
  for (std::string& t : drawn_texts()) texts.push_back(std::move(t));
  const QLocale before;
  for (const char* name : {"C", "de_DE", "fr_FR", "en_US", "de_CH", "ar_EG", "hi_IN"}) {
    QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    for (const std::string& t : texts) {
      const std::optional<double> expected = kestrine::text::locale_number_by_qt(t);
      const std::optional<double> read = kestrine::text::locale_number(t);
      ASSERT_EQ(read.has_value(), expected.has_value()) << name << " [" << t << "]";
      if (!read) continue;
      if (std::isnan(*expected)) {
        EXPECT_TRUE(std::isnan(*read)) << name << " [" << t << "]";
      } else {
        EXPECT_EQ(std::bit_cast<uint64_t>(*read), std::bit_cast<uint64_t>(*expected))
            << name << " [" << t << "]";
      }
      EXPECT_EQ(kestrine::text::is_numeric(t), expected.has_value()) << name << " [" << t << "]";
    }
  }
  QLocale::setDefault(before);
}

}  // namespace
