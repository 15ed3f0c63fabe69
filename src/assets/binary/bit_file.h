#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/little_endian.h"
#include "platform/base/stream.h"

// Little-endian records without a header, tags or framing: reader and writer must agree on the order of the fields.
namespace quorlen {

class BitReader;
class BitWriter;

// An object that writes and reads itself, field by field.
class IBitFile {
 public:
  virtual ~IBitFile() = default;

  virtual void WriteTo(BitWriter& writer) = 0;
  virtual void ReadTo(BitReader& reader) = 0;
};

class BitWriter {
 public:
  explicit BitWriter(std::shared_ptr<Stream> stream);

  // A text or a byte array: an int32 length, then the bytes.
  void Write(std::string_view bytes) { _stream->Write(little_endian::CountOf(bytes.size()).append(bytes)); }
  // A number or a bool, in as many bytes as its type has.
  template <class Number>
  requires std::is_arithmetic_v<Number>
  void Write(Number value) { _stream->Write(little_endian::BytesOf(value)); }
  // In UTF-8, without a length. Raises for half of a surrogate pair.
  void Write(char16_t character);
  void Write(IBitFile& record) { record.WriteTo(*this); }

 private:
  std::shared_ptr<Stream> _stream;
};

// Data that ends inside a number or a character raises a format error. A text or a byte array comes back shorter.
class BitReader {
 public:
  explicit BitReader(std::shared_ptr<Stream> stream);

  // None for a length of 0 or less.
  std::optional<std::string> ReadBytes();
  std::string ReadString();
  double ReadDouble() { return Read<double>(); }
  float ReadFloat() { return Read<float>(); }
  int16_t ReadInt16() { return Read<int16_t>(); }
  int32_t ReadInt32() { return Read<int32_t>(); }
  int64_t ReadInt64() { return Read<int64_t>(); }
  uint16_t ReadUInt16() { return Read<uint16_t>(); }
  uint32_t ReadUInt32() { return Read<uint32_t>(); }
  uint64_t ReadUInt64() { return Read<uint64_t>(); }
  char16_t ReadChar();
  uint8_t ReadByte() { return Read<uint8_t>(); }
  bool ReadBoolean() { return ReadByte() != 0; }
  void ReadObject(IBitFile& obj) { obj.ReadTo(*this); }

 private:
  template <class Number>
  Number Read() {
    return little_endian::NumberOf<Number>(ReadUpTo(sizeof(Number)));
  }
  std::string ReadUpTo(size_t count);

  std::shared_ptr<Stream> _stream;
};

// Fills an object. The stream is closed afterwards, also after a failure.
class BitReadHelper {
 public:
  static void ReadTo(const std::string& path, IBitFile& obj);
  static void ReadTo(std::shared_ptr<Stream> stream, IBitFile& obj);
  static void ReadToBytes(std::string data, IBitFile& obj);
};

// Writes an object. The stream is closed afterwards, also after a failure.
class BitWriterHelper {
 public:
  // Writes over the start of the file, which is not shortened. An object that raises leaves the file untouched.
  static void WriteTo(IBitFile& obj, const std::string& path);
  static void WriteTo(IBitFile& obj, std::shared_ptr<Stream> stream);
  static std::string WriteTo(IBitFile& obj);
};

}  // namespace quorlen
