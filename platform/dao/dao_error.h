#pragma once
// Errors of the survey database layer: a number and a description, as the callers'
// messages show them ("... followed by the error's description").
#include <stdexcept>
#include <string>

namespace kestrine::dao {

// Error numbers the callers may test; they follow the numbering the stored programs
// were written against, so that handlers keyed on a number keep working.
namespace err {
inline constexpr int Overflow = 6;
inline constexpr int TypeMismatch = 13;
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int SyntaxError = 3000;
inline constexpr int TableExists = 3010;
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int FileNotFound = 3024;
inline constexpr int FileInUse = 3045;
inline constexpr int UpdateWithoutEdit = 3020;
inline constexpr int DuplicateKey = 3022;
inline constexpr int DiskFull = 3026;
inline constexpr int ReadOnly = 3027;
inline constexpr int TransactionNotStarted = 3034;
inline constexpr int InputTableNotFound = 3078;
inline constexpr int DatabaseExists = 3204;
inline constexpr int DamagedFile = 3049;
inline constexpr int ItemNotFound = 3265;
inline constexpr int FieldTooSmall = 3163;
inline constexpr int RecordDeleted = 3167;
inline constexpr int UnrecognisedFormat = 3343;
inline constexpr int ObjectClosed = 3420;
inline constexpr int InvalidArgument = 3001;
inline constexpr int FieldExists = 3191;
inline constexpr int EngineError = 3146;
}  // namespace err

class Error : public std::runtime_error {
 public:
  Error(int number, std::string description);
  int number() const noexcept { return number_; }
  const std::string& description() const noexcept { return description_; }

 private:
  int number_;
  std::string description_;
};

[[noreturn]] void raise(int number, const std::string& description);

}  // namespace kestrine::dao
