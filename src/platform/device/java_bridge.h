#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace quorlen {

// Null, a boolean, an int, a long, a double or a text.
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string>;

// Static calls on Java classes. Main thread only.
class JavaBridge {
 public:
  virtual ~JavaBridge() = default;

  // Calls the public static method of that name that takes these arguments, and waits for it. The result is a boolean
  // or a text, and null for any other. Raises for a missing class or method, and for what the method throws.
  virtual JavaValue CallStatic(const std::string& className, const std::string& method,
                               const std::vector<JavaValue>& arguments) = 0;

  // Loads the Java runtime below `javaHome`. Raises when it is missing or does not start. A process can have only one.
  static std::shared_ptr<JavaBridge> StartVm(const std::string& javaHome, const std::string& classPath);
  // The bridge in use; null until someone needs one.
  static inline std::shared_ptr<JavaBridge> current;

  // The way back, from any thread: at the start of the next frame, sends the message to the object of that name, the
  // newest where there are several.
  static void PostMessage(std::string objectName, std::string message, std::string text);
};

}  // namespace quorlen
