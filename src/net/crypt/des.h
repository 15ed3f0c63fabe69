#pragma once

#include <memory>
#include <string>
#include <string_view>

struct evp_cipher_ctx_st;

namespace quorlen {

// Single DES in ECB mode over whole 8-byte blocks, without padding. Any thread may use its own.
class Des {
 public:
  enum Direction { kDecrypt, kEncrypt };

  // A key that is not 8 bytes raises "Invalid key size N, need 8 bytes". Its parity bits are ignored.
  Des(std::string_view key, Direction direction);

  // `output` has room for all of `blocks`, and may be where they are.
  void Run(std::string_view blocks, char* output);

 private:
  std::unique_ptr<evp_cipher_ctx_st, void (*)(evp_cipher_ctx_st*)> _context;
};

// How a text is filled to whole blocks: with 0x80 and then zeros, or with N bytes of N.
enum class DesPadding { kIso7816_4, kPkcs7 };

// The text followed by the padding that fills its last block, which may be a whole block of padding.
std::string PadDesText(std::string_view text, DesPadding padding);
// The length of the text in decrypted `blocks`, or npos when their padding is not of that kind.
size_t DesTextLength(std::string_view blocks, DesPadding padding);

}  // namespace quorlen
