#pragma once

#include <stdexcept>
#include <string>

namespace quorlen {

// A failure with a text fit to show to a script or to write to the log.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FormatError : Error {
  using Error::Error;
};
struct OverflowError : Error {
  using Error::Error;
};
struct ArgumentError : Error {
  using Error::Error;
};
struct MissingArgumentError : Error {
  using Error::Error;
};
struct OutOfRangeError : Error {
  using Error::Error;
};
struct KeyNotFoundError : Error {
  using Error::Error;
};
struct InvalidCastError : Error {
  using Error::Error;
};
// The call does not suit the state that its object is in.
struct InvalidOperationError : Error {
  using Error::Error;
};
struct IoError : Error {
  using Error::Error;
};
struct NotImplementedError : Error {
  NotImplementedError() : Error("The method or operation is not implemented.") {}
};

// An error raised by a script, with the script's call stack.
class ScriptError : public Error {
 public:
  explicit ScriptError(const std::string& message, std::string trace = {}) : Error(message), _trace(std::move(trace)) {}

  const std::string& Trace() const { return _trace; }

 private:
  std::string _trace;
};

}  // namespace quorlen
