#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quorlen {

enum class SeekOrigin { Begin, Current, End };
enum class FileMode { CreateNew = 1, Create, Open, OpenOrCreate, Truncate, Append };
enum class FileAccess { Read = 1, Write, ReadWrite };

// Bytes that are read and written at a position. Once it is closed, using it raises.
class Stream {
 public:
  virtual ~Stream() = default;

  // Gives how many bytes it has read; 0 at the end.
  virtual size_t Read(std::span<char> block) = 0;
  virtual void Write(std::string_view bytes) = 0;
  // Gives the new position.
  virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;
  virtual int64_t Length() const = 0;
  virtual void Close() = 0;

  int64_t Position() { return Seek(0, SeekOrigin::Current); }
  void SetPosition(int64_t position) { Seek(position, SeekOrigin::Begin); }
};

// An open regular file, unbuffered. A failure raises an I/O error that names the file and the cause.
class FileStream : public Stream {
 public:
  FileStream(std::string path, FileMode mode, FileAccess access = FileAccess::ReadWrite);
  FileStream(const FileStream&) = delete;
  ~FileStream() override { FileStream::Close(); }

  const std::string& Name() const { return _path; }

  size_t Read(std::span<char> block) override;
  void Write(std::string_view bytes) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Length() const override;
  void Close() override;
  // The file's own next byte, whatever a derived `Read` would make of it; -1 at the end.
  int ReadByte();

 private:
  int Descriptor() const;
  [[noreturn]] void Fail(std::string_view verb) const;

  std::string _path;
  int _descriptor = -1;
};

}  // namespace quorlen
