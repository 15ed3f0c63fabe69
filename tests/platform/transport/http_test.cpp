/*
 * Exercises the HTTP client against real local servers: one that behaves and offers TLS, and one
 * that is told how to fail. `Http::Perform` blocks and throws, so its errors are caught with
 * `ErrorOf`; `Http::Send` returns a call object that finishes while the test runs frames. Each
 * fault is matched by a fragment of its error text.
 */
#include "platform/transport/http.h"

#include <cstdlib>

#include "support/game_test.h"
#include "support/web_host.h"

namespace quorlen {
namespace {

class HttpTest : public GameTest {
 protected:
  // Written anew for each test, in the folder that the servers are given. The path is kept because
  // some tests try it as a URL.
  const std::string file = scratch.Write("web/a.txt", "0123456789");
};

TEST_F(HttpTest, AcceptsOnlyATrustedCertificate) {
  const Nginx nginx(scratch.Path("web"));
  const HttpRequest request{.url = nginx.SecureUrl() + "/a.txt"};
  EXPECT_THAT(ErrorOf([&] { Http::Perform(request); }), HasSubstr("certificate"));
  // The same request succeeds once this variable names the server's certificate, so the failure
  // above came from trust alone and was not remembered.
  setenv("SSL_CERT_FILE", nginx.CertificateFile().c_str(), 1);
  EXPECT_EQ(Http::Perform(request).body, "0123456789");

  // Starting at byte 7 of 10 leaves "789", and 206 shows that the server sent just that part.
  const HttpResponse rest = Http::Perform({.url = nginx.Url() + "/a.txt", .offset = 7});
  EXPECT_EQ(rest.status, 206);
  EXPECT_EQ(rest.body, "789");
}

TEST_F(HttpTest, FetchesNothingButHttpEvenWhenRedirected) {
  const UnrulyHost host(scratch.Path("web"));
  for (const std::string& url :
       {"file://" + file, file, host.Url().substr(7), host.Url() + std::string("/a.txt\0x", 8)}) {
    EXPECT_THAT(ErrorOf([&] { Http::Perform({.url = url}); }), HasSubstr("not an http")) << url;
  }
  for (const std::string& target : {"file://" + file, "ftp" + host.Url().substr(4)}) {
    // A fault that starts with ">" answers with a redirect to the rest of the text.
    host.Misbehave("moved", ">" + target);
    EXPECT_THAT(ErrorOf([&] { Http::Perform({.url = host.Url() + "/moved"}); }), HasSubstr("not supported"));
  }
  host.Misbehave("moved", ">/a.txt");
  EXPECT_EQ(Http::Perform({.url = host.Url() + "/moved"}).body, "0123456789");
}

TEST_F(HttpTest, EveryFaultOfTheHostFailsTheCall) {
  const UnrulyHost host(scratch.Path("web"));
  const struct {
    const char *fault, *error;
    // Only the stalled transfer gets a short timeout, so the other faults must be noticed by
    // themselves. The redirect leads back to its own path and would go round for ever.
    double timeout = 60;
  } cases[] = {{"404", "status 404"},   {"500", "status 500"},    {"cut", "remaining"},
               {"endless", "too long"}, {">/a.txt", "redirects"}, {"stall", "timed out", 0.2}};
  for (const auto& c : cases) {
    host.Misbehave("", c.fault);
    const auto call = Http::Send({.url = host.Url() + "/a.txt", .timeout = c.timeout, .maxBodySize = 1000});
    // Even a call that is bound to fail must not finish inside `Send`.
    EXPECT_FALSE(call->IsDone());
    ASSERT_TRUE(RunUntil([&] { return call->IsDone(); }));
    EXPECT_THAT(call->ErrorText(), HasSubstr(c.error));
  }
}

TEST_F(HttpTest, OnlyATransferBelowItsRateTimesOut) {
  const UnrulyHost host(scratch.Path("web"));
  scratch.Write("web/big.txt", std::string(400'000, 'x'));
  for (const auto& [fault, path, error] : {std::tuple{"drip", "/a.txt", "timed out"},
                                           {"slow", "/big.txt", "nothing was raised"},
                                           {"none", "/big.txt", "nothing was raised"}}) {
    host.Misbehave("", fault);
    // The rate asks for about 102 bytes in each window of 0.1 s.
    const HttpRequest request{.url = host.Url() + path, .minRate = 1024, .rateWindow = 0.1};
    EXPECT_THAT(ErrorOf([&] { Http::Perform(request); }), HasSubstr(error)) << fault;
  }
}

TEST_F(HttpTest, ShutdownEndsTransfersThatWouldNeverEnd) {
  const UnrulyHost host(scratch.Path("web"));
  host.Misbehave("", "stall");
  // With a timeout of 0 and a stalled host nothing ends these calls but the shutdown, which must
  // not run their callbacks.
  for (int i = 0; i < 100; ++i) Http::Send({.url = host.Url() + "/a.txt", .timeout = 0})->WhenDone([] { FAIL(); });
  // At least one request has to reach the host first, or there would be no transfer under way to
  // stop.
  ASSERT_TRUE(RunUntil([&] { return host.Count("GET") > 0; }));
  Stop();
}

}  // namespace
}  // namespace quorlen
