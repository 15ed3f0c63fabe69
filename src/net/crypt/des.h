#pragma once

#include <memory>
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

}  // namespace quorlen
