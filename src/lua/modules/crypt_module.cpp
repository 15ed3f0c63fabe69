/*
 * Binds functions of `Crypt` to Lua directly, with `script::Function` adapting each signature.
 * `Call` chooses between a function's two forms at run time by the arguments given, then runs the
 * choice through `script::RunGuarded`.
 */
#include "lua/modules/crypt_module.h"

#include <lauxlib.h>
#include <lua.h>

#include "net/crypt/crypt.h"
#include "platform/script/binding.h"
#include "platform/script/byte_buffer.h"

namespace quorlen {
namespace {

// Calls `longer`, the form with more parameters, when it is given more than `function` takes.
template <auto function, auto longer = function>
int Call(lua_State* L) {
  using Usual = script::Function<Crypt, function>;
  // Looks at the first argument past the usual ones: with an arity of 2, that is argument 3. A
  // trailing nil counts as absent and selects the usual form.
  const bool usual = lua_isnoneornil(L, Usual::kArity + 1);
  return script::RunGuarded(L, usual ? &Usual::Call : &script::Function<Crypt, longer>::Call);
}

}  // namespace

int OpenCryptModule(lua_State* L) {
  // Just "desdecode" and "md5" name a longer form. For the others `longer` is the same function,
  // so an extra argument changes nothing about which one runs.
  const luaL_Reg functions[] = {{"randomkey", Call<&Crypt::RandomKey>},
                                {"desencode", Call<&Crypt::DesEncode>},
                                {"desdecode", Call<&Crypt::DesDecode, &Crypt::DesDecodeInto>},
                                {"hexencode", Call<&Crypt::HexEncode>},
                                {"hexdecode", Call<&Crypt::HexDecode>},
                                {"base64encode", Call<&Crypt::Base64Encode>},
                                {"base64decode", Call<&Crypt::Base64Decode>},
                                {"md5", Call<&Crypt::MD5, &Crypt::MD5OfRange>},
                                {"sha1", Call<&Crypt::SHA1>},
                                {"hmac_md5", Call<&Crypt::HMAC_MD5>},
                                {"hmac_sha1", Call<&Crypt::HMAC_SHA1>},
                                {"hashkey", Call<&Crypt::HashKey>},
                                {"hmac64", Call<&Crypt::HMAC64>},
                                {"hmac64_md5", Call<&Crypt::HMAC64_MD5>},
                                {"hmac_hash", Call<&Crypt::HMAC_HASH>},
                                {"dhexchange", Call<&Crypt::DHExchange>},
                                {"dhsecret", Call<&Crypt::DHSecret>},
                                {}};
  luaL_newlib(L, functions);
  return 1;
}

}  // namespace quorlen
