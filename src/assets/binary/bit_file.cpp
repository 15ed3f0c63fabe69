/*
 * Reads and writes single values on a stream, and whole IBitFile objects by way of helpers. A
 * helper wraps the stream in a reader or writer, passes it the object and closes the stream at the
 * end, also after an error. The forms for paths and byte strings lead to the stream form.
 */
#include "assets/binary/bit_file.h"

#include <algorithm>

#include "platform/base/encoding.h"
#include "platform/base/memory_stream.h"

namespace quorlen {
namespace {

std::shared_ptr<Stream> Required(std::shared_ptr<Stream> stream) {
  if (!stream) throw MissingArgumentError("the stream is missing");
  return stream;
}

// Holds only a reference, so the owner of the stream must outlive it.
struct Closing {
  ~Closing() { stream.Close(); }
  Stream& stream;
};

}  // namespace

BitWriter::BitWriter(std::shared_ptr<Stream> stream) : _stream(Required(std::move(stream))) {}

void BitWriter::Write(char16_t character) {
  if (character >= 0xD800 && character <= 0xDFFF) throw ArgumentError("half of a surrogate pair is no character");
  _stream->Write(Decode(little_endian::BytesOf(character), Encoding::Unicode));
}

BitReader::BitReader(std::shared_ptr<Stream> stream) : _stream(Required(std::move(stream))) {}

std::optional<std::string> BitReader::ReadBytes() {
  const int32_t length = ReadInt32();
  // The result may be shorter than the length says if the stream ends early; that is not an error
  // here.
  return length > 0 ? std::optional(ReadUpTo(length)) : std::nullopt;
}

std::string BitReader::ReadString() { return Decode(ReadBytes().value_or(""), Encoding::UTF8); }

char16_t BitReader::ReadChar() {
  const uint8_t lead = ReadByte();
  std::string bytes(1, static_cast<char>(lead));
  // The leading one bits of the first byte tell the length: 41 has none and stands alone, C3 has
  // two and takes one more byte, E2 has three and takes two more. F0 has four but is held to three
  // bytes, so it fails the check below.
  for (int i = 1; i < std::min(std::countl_one(lead), 3); ++i) bytes += static_cast<char>(ReadByte());
  if (Decode(bytes, Encoding::UTF8) != bytes) throw FormatError("the data holds no character of 1 to 3 bytes here");
  return little_endian::NumberOf<char16_t>(Encode(bytes, Encoding::Unicode));
}

// `count` may come from the data, so the result grows only as bytes arrive.
std::string BitReader::ReadUpTo(size_t count) {
  std::string bytes;
  char block[4096];
  while (bytes.size() < count) {
    // A count of 10,000 is asked for as 4096, 4096 and 1808 bytes, never more than is still
    // wanted.
    const size_t read = _stream->Read({block, std::min(sizeof block, count - bytes.size())});
    if (read == 0) break;
    bytes.append(block, read);
  }
  return bytes;
}

void BitReadHelper::ReadTo(const std::string& path, IBitFile& obj) {
  ReadTo(std::make_shared<FileStream>(path, FileMode::Open, FileAccess::Read), obj);
}

void BitReadHelper::ReadTo(std::shared_ptr<Stream> stream, IBitFile& obj) {
  BitReader reader(stream);
  // Must follow the reader, whose constructor raises for a null stream before it is dereferenced
  // here.
  const Closing closing{*stream};
  reader.ReadObject(obj);
}

void BitReadHelper::ReadToBytes(std::string data, IBitFile& obj) {
  ReadTo(std::make_shared<MemoryStream>(std::move(data)), obj);
}

void BitWriterHelper::WriteTo(IBitFile& obj, const std::string& path) {
  // The bytes are complete before the file is opened, so an object that raises while writing
  // leaves the file untouched.
  const std::string bytes = WriteTo(obj);
  FileStream(path, FileMode::OpenOrCreate, FileAccess::Write).Write(bytes);
}

void BitWriterHelper::WriteTo(IBitFile& obj, std::shared_ptr<Stream> stream) {
  BitWriter writer(stream);
  const Closing closing{*stream};
  writer.Write(obj);
}

std::string BitWriterHelper::WriteTo(IBitFile& obj) {
  const auto memory = std::make_shared<MemoryStream>();
  WriteTo(obj, memory);
  // The call above has closed the stream by now, so this relies on MemoryStream keeping its bytes
  // after Close.
  return memory->Bytes();
}

}  // namespace quorlen
