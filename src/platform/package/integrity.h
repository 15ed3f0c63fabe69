#pragma once

#include <string>
#include <string_view>

struct evp_md_ctx_st;

// Digests, keys and signatures are all lower-case hex.
namespace quorlen {

class Sha256 {
 public:
  static std::string Of(std::string_view bytes);
  static bool IsDigest(std::string_view text);

  Sha256();
  Sha256(const Sha256&) = delete;
  ~Sha256();

  void Add(std::string_view bytes);
  // The digest of what was added. It then starts afresh.
  std::string Finish();

 private:
  evp_md_ctx_st* _context;
};

// Signatures. A malformed key raises a format error.
class Ed25519 {
 public:
  static std::string NewPrivateKey();
  static std::string PublicKeyOf(std::string_view privateKey);
  static void RequireKey(std::string_view key);

  static std::string Sign(std::string_view message, std::string_view privateKey);
  static bool Verify(std::string_view message, std::string_view signature, std::string_view publicKey);
};

}  // namespace quorlen
