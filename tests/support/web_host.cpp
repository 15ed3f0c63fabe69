/*
 * Starts two web servers as child processes, each with its settings in a scratch folder, and holds
 * back the constructor until the server's output shows it is up. nginx gets a fixed configuration;
 * the Python host gets a file name, and tests change its behaviour by writing that file again.
 */
#include "support/web_host.h"

#include <fmt/core.h>

#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/text.h"

namespace quorlen {

Nginx::Nginx(const std::string& root) {
  // nginx reads the key and certificate as it starts, so openssl must have ended by then.
  Process({"openssl", "req", "-x509", "-newkey", "ed25519", "-nodes", "-subj", "/CN=test", "-addext",
           "subjectAltName=IP:127.0.0.1", "-keyout", _folder.Path("host.key"), "-out", CertificateFile()})
      .Wait();
  // Relative names resolve to the scratch folder, which is both nginx's prefix and the home of
  // this file.
  const std::string settings = _folder.Write("nginx.conf", fmt::format(R"(
    daemon off; master_process off; pid nginx.pid; error_log stderr notice;
    events {{}}
    http {{
      access_log off; sendfile on;
      client_body_temp_path tmp; proxy_temp_path tmp; fastcgi_temp_path tmp; uwsgi_temp_path tmp; scgi_temp_path tmp;
      server {{
        listen 127.0.0.1:{}; listen 127.0.0.1:{} ssl; root "{}";
        ssl_certificate host.crt; ssl_certificate_key host.key; ssl_protocols TLSv1.2 TLSv1.3;
      }}
    }})",
                                                                       _port, _securePort, root));
  _process.emplace(std::vector<std::string>{"/usr/sbin/nginx", "-e", "stderr", "-p", _folder.Path(), "-c", settings});
  // It says this once it listens.
  if (!_process->WaitForText("getrlimit")) throw IoError("nginx has not started: " + _process->Errors());
}

UnrulyHost::UnrulyHost(const std::string& root)
    : _process(
          {"/usr/bin/python3", SourcePath("tests/support/unruly_host.py"), root, _folder.Write("fault", "none ")}) {
  if (!_process.WaitForText(" ready\n")) throw IoError("the host has not started: " + _process.Errors());
  // The output starts with the URL, ended by a space.
  _url = Split(_process.Output(), ' ').front();
}

void UnrulyHost::Misbehave(std::string_view pathPart, std::string_view fault) const {
  WriteFileSafely(_folder.Path("fault"), fmt::format("{} {}", fault, pathPart));
}

int UnrulyHost::Count(std::string_view text) const {
  const std::string log = _process.Output();
  // Three hits of a 4-letter text shorten the log by 12, and 12 / 4 = 3. The text must not be
  // empty.
  return static_cast<int>((log.size() - ReplaceAll(log, text, "").size()) / text.size());
}

}  // namespace quorlen
