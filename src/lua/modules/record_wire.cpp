/*
 * Reads and writes the primitive values of a message, and squeezes runs of zeros out of finished
 * ones. `Writer` appends to one string and checks its size as it grows; `Reader` consumes a view,
 * and each of its reads goes through `Raw`, which refuses to pass the end. `Pack` and `Unpack`
 * work on whole byte strings and know nothing of forms.
 */
#include "lua/modules/record_wire.h"

#include <algorithm>

#include "platform/base/errors.h"
#include "platform/base/little_endian.h"

namespace quorlen::wire {
namespace {

// A run starts with one byte: its length less one, plus this for a run of zeros.
constexpr size_t kZeroRun = 128;
// A run's length less one is 0 to 127, which leaves the top bit to mark zeros.
constexpr size_t kMaxRun = 128;

// Seven bits to a byte, lowest first, with the top bit set on all but the last: 300 becomes AC 02.
std::string NumberBytes(uint64_t value) {
  std::string bytes;
  for (; value >= 0x80; value >>= 7) bytes += static_cast<char>(value | 0x80);
  return bytes += static_cast<char>(value);
}

}  // namespace

void RequireSize(uint64_t size) {
  if (size > kMaxSize) throw FormatError("the message is larger than 16 MiB");
}

void Writer::Number(uint64_t value) { Raw(NumberBytes(value)); }

// Folds the sign into the lowest bit, so small negatives stay short: 0, -1, 1, -2 become 0, 1, 2,
// 3.
void Writer::Integer(int64_t value) { Number(static_cast<uint64_t>(value) << 1 ^ static_cast<uint64_t>(value >> 63)); }

void Writer::Double(double value) { Raw(little_endian::BytesOf(value)); }

void Writer::Raw(std::string_view bytes) {
  RequireSize(_bytes.size() + bytes.size());
  _bytes += bytes;
}

void Writer::EndBlock(size_t start) {
  // The length goes in front once it is known and shifts the content, so inner blocks must end
  // before outer ones.
  _bytes.insert(start, NumberBytes(_bytes.size() - start));
  // The inserted length did not pass through `Raw`.
  RequireSize(_bytes.size());
}

uint64_t Reader::Number() {
  uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    const uint64_t byte = static_cast<unsigned char>(Raw(1)[0]);
    // The tenth byte has room for one bit. Refusing more, a continuation bit included, also ends
    // the loop.
    if (shift == 63 && byte > 1) throw FormatError("a number has more than 64 bits");
    value |= (byte & 0x7f) << shift;
    if (byte < 0x80) return value;
  }
}

int64_t Reader::Integer() {
  const uint64_t folded = Number();
  return static_cast<int64_t>(folded >> 1 ^ -(folded & 1));
}

double Reader::Double() { return little_endian::NumberOf<double>(Raw(sizeof(double))); }

std::string_view Reader::Raw(uint64_t size) {
  // Compares all 64 bits, so a huge length fails before it is used.
  if (size > _rest.size()) throw FormatError("the message is cut short");
  const std::string_view bytes = _rest.substr(0, size);
  _rest.remove_prefix(size);
  return bytes;
}

void Reader::Skip(Form form) {
  if (form == Form::Number) {
    Number();
  } else {
    // A list is skipped like a block, by its length.
    Raw(form == Form::Double ? sizeof(double) : Number());
  }
}

void Reader::RequireEnd() const {
  if (!AtEnd()) throw FormatError("bytes follow the end of the message");
}

std::string Pack(std::string_view bytes) {
  constexpr std::string_view kWorthARun("\0\0", 2);
  RequireSize(bytes.size());
  std::string packed = NumberBytes(bytes.size());
  while (!bytes.empty()) {
    const std::string_view ahead = bytes.substr(0, kMaxRun);
    const bool zeros = ahead.starts_with(kWorthARun);
    // Bytes 07 00 00 00 09 pack to 05, 00 07, 82, 00 09. A single zero stays in a literal run, and
    // `min` covers a search that finds nothing.
    const size_t length = std::min(ahead.size(), zeros ? ahead.find_first_not_of('\0') : ahead.find(kWorthARun));
    packed += static_cast<char>(length - 1 + (zeros ? kZeroRun : 0));
    if (!zeros) packed += ahead.substr(0, length);
    bytes.remove_prefix(length);
  }
  return packed;
}

std::string Unpack(std::string_view packed) {
  Reader reader(packed);
  const uint64_t size = reader.Number();
  RequireSize(size);
  std::string bytes;
  // Only the last run can overshoot, by at most 127 bytes, so growth stays bounded before the
  // check below.
  while (bytes.size() < size) {
    const size_t run = static_cast<unsigned char>(reader.Raw(1)[0]);
    run >= kZeroRun ? bytes.append(run - kZeroRun + 1, '\0') : bytes.append(reader.Raw(run + 1));
  }
  if (bytes.size() > size) throw FormatError("a run passes the end of the message");
  reader.RequireEnd();
  return bytes;
}

}  // namespace quorlen::wire
