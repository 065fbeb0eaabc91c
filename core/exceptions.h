#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace trinoke {

// Errors of the program carry their message as Shift-JIS bytes, ready for the
// message box.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A failed open, read or close of a file; the code is the system's.
class EInOutError : public Exception {
 public:
  explicit EInOutError(std::uint32_t errorCode);
  std::uint32_t ErrorCode() const noexcept { return errorCode_; }

 private:
  std::uint32_t errorCode_;
};

class ERegistryException : public Exception {
 public:
  using Exception::Exception;
};

// A day file larger than the program shows.
class EFileTooLarge : public Exception {
 public:
  EFileTooLarge();
};

}  // namespace trinoke
