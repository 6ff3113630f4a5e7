#include "qelfile/ebcdic_tables.h"

#include "qelfile/ibm_float_bytes.h"

namespace qel::filebytes {

namespace {

// Kept as the hexadecimal texts the tables are defined by; they differ from the usual
// code page 037 conversion at a few places, and stored files rely on these.
constexpr std::string_view kAsciiToEbcdic[8] = {
    "00010203372D2E2F1605250B0C0D0E0F101112133C3D322618193F271C1D1E1F",
    "405A7F7B5B6C507D4D5D5C4E6B604B61F0F1F2F3F4F5F6F7F8F97A5E4C7E6E6F",
    "7CC1C2C3C4C5C6C7C8C9D1D2D3D4D5D6D7D8D9E2E3E4E5E6E7E8E9ADE0BD5F6D",
    "79818283848586878889919293949596979899A2A3A4A5A6A7A8A9C04FD0A107",
    "202122232415061728292A2B2C090A1B30311A333435360838393A3B04143EE1",
    "4142434445464748495152535455565758596263646566676869707172737475",
    "767778808A8B8C8D8E8F909A9B9C9D9E9FA0AAABAC4AAEAFB0B1B2B3B4B5B6B7",
    "B8B9BABBBC6ABEBFCACBCCCDCECFDADBDCDDDEDFEAEBECEDEEEFFAFBFCFDFEFF",
};
constexpr std::string_view kEbcdicToAscii[8] = {
    "000102039C09867F978D8E0B0C0D0E0F101112139D8508871819928F1C1D1E1F",
    "80818283840A171B88898A8B8C050607909116939495960498999A9B14159E1A",
    "20A0A1A2A3A4A5A6A7A8D52E3C282B7C26A9AAABACADAEAFB0B121242A293B5E",
    "2D2FB2B3B4B5B6B7B8B9E52C255F3E3FBABBBCBDBEBFC0C1C2603A2340273D22",
    "C3616263646566676869C4C5C6C7C8C9CA6A6B6C6D6E6F707172CBCCCDCECFD0",
    "D17E737475767778797AD2D3D45BD6D7D8D9DADBDCDDDEDFE0E1E2E3E45DE6E7",
    "7B414243444546474849E8E9EAEBECED7D4A4B4C4D4E4F505152EEEFF0F1F2F3",
    "5C9F535455565758595AF4F5F6F7F8F930313233343536373839FAFBFCFDFEFF",
};

std::string build_table(const std::string_view (&parts)[8]) {
  std::string table;
  for (const auto part : parts) table += hex_text_to_bytes(part);
  return table;
}

}  // namespace

const std::string& ascii_to_ebcdic_table() {
  static const std::string table = build_table(kAsciiToEbcdic);
  return table;
}

const std::string& ebcdic_to_ascii_table() {
  static const std::string table = build_table(kEbcdicToAscii);
  return table;
}

std::string translate(std::string_view text, std::string_view table) {
  std::string out(text);
  for (char& c : out) {
    const auto code = static_cast<unsigned char>(c);
    if (code < table.size()) c = table[code];
  }
  return out;
}

}  // namespace qel::filebytes
