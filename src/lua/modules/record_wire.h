#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The byte level of the record format in docs/protocol.md. What reads raises a format error for damaged bytes.
namespace quorlen::wire {

// Of one message, packed or not.
constexpr size_t kMaxSize = 16 << 20;

// How a value is laid out, which is all that a reader needs to skip it.
enum class Form { Number, Double, Block, List };

class Writer {
 public:
  void Number(uint64_t value);
  void Integer(int64_t value);
  void Double(double value);
  void Raw(std::string_view bytes);
  // What is written between these two gets its length put before it.
  size_t BeginBlock() const { return _bytes.size(); }
  void EndBlock(size_t start);

  const std::string& Bytes() const { return _bytes; }

 private:
  std::string _bytes;
};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : _rest(bytes) {}

  uint64_t Number();
  int64_t Integer();
  double Double();
  std::string_view Raw(uint64_t size);
  std::string_view Block() { return Raw(Number()); }
  void Skip(Form form);

  bool AtEnd() const { return _rest.empty(); }
  void RequireEnd() const;

 private:
  std::string_view _rest;
};

void RequireSize(uint64_t size);

// Shrinks runs of zero bytes, and restores them.
std::string Pack(std::string_view bytes);
std::string Unpack(std::string_view packed);

}  // namespace quorlen::wire
