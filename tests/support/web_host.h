#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "support/process.h"

namespace quorlen {

// nginx on loopback, serving a folder over HTTP and, with a certificate of its own making, over HTTPS.
class Nginx {
 public:
  explicit Nginx(const std::string& root);

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }
  std::string SecureUrl() const { return "https://127.0.0.1:" + std::to_string(_securePort); }
  std::string CertificateFile() const { return _folder.Path("host.crt"); }

 private:
  ScratchFolder _folder;
  int _port = FreePort(), _securePort = FreePort();
  std::optional<Process> _process;
};

// A web host on loopback that serves a folder, and misbehaves on request. unruly_host.py lists the faults.
class UnrulyHost {
 public:
  explicit UnrulyHost(const std::string& root);

  std::string Url() const { return _url; }
  // For every path that contains `pathPart`, in place of the fault before.
  void Misbehave(std::string_view pathPart, std::string_view fault) const;
  void Recover() const { Misbehave("", "none"); }
  // How often the text occurs in its log, which has a line "GET /path range" for each request.
  int Count(std::string_view text) const;

 private:
  ScratchFolder _folder;
  Process _process;
  std::string _url;
};

}  // namespace quorlen
