/*
 * Measures how fast a script receives a stream from a game server, and how fast DES encoding runs
 * beside openssl. For the stream, a thread plays the server on the loopback address and sends
 * pieces of 1 MiB, while the calling thread receives them, either through a game's frames and a
 * Lua callback or through a bare read loop. Both receivers stop by counting bytes, so they must be
 * told the same size as the sender.
 */
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "bench.h"
#include "net/crypt/crypt.h"
#include "net/networker.h"
#include "support/game.h"
#include "support/process.h"
#include "support/tcp_peer.h"

namespace quorlen::bench {
namespace {

constexpr size_t kMiB = 1 << 20;

// The thread keeps a reference to `peer`, so the peer must be declared before the returned
// jthread, whose destructor then joins first. A failed Send ends the loop early.
std::jthread SendToNextClient(TcpPeer& peer, size_t mebibytes) {
  return std::jthread([&peer, mebibytes] {
    const std::string piece(kMiB, 'x');
    peer.Accept();
    for (size_t sent = 0; sent < mebibytes && peer.Send(piece);) ++sent;
  });
}

// Runs frames of at least `period` seconds until a script has had that many bytes. Gives the longest frame's work.
double Download(Game& game, size_t mebibytes, double period, std::string_view perChunk = "") {
  TcpPeer peer;
  const std::jthread sender = SendToNextClient(peer, mebibytes);
  game.Lua(fmt::format(R"(
    got, net = 0, Client.Networker("127.0.0.1", {})
    net:Connect(nil, function(chunk) got = got + #chunk {} end))",
                       peer.Port(), perChunk));
  double longest = 0;
  while (*game.Lua("return got").IfNumber() < mebibytes * kMiB) {
    const double work = Seconds([&] { game.Frames(); });
    longest = std::max(longest, work);
    // With a period of 0, or a frame that overran, the duration is negative and the sleep returns
    // at once.
    std::this_thread::sleep_for(std::chrono::duration<double>(period - work));
  }
  return longest;
}

void BareDownload(size_t mebibytes) {
  TcpPeer peer;
  const std::jthread sender = SendToNextClient(peer, mebibytes);
  const int client = socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in address{AF_INET, htons(peer.Port()), {htonl(INADDR_LOOPBACK)}};
  if (connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) throw IoError("no connection");
  char chunk[Networker::kMaxChunk];
  for (size_t got = 0; got < mebibytes * kMiB;) {
    const ssize_t size = read(client, chunk, sizeof chunk);
    if (size <= 0) throw IoError("the stream ended early");
    got += size;
  }
  close(client);
}

const Benchmark kReading("game-server connection", [] {
  Game game;
  // 10 MiB in about 30 frames is some 340 chunks of 1 KiB per frame, so handing over one chunk a
  // frame would miss this by far.
  AtMost("seconds for 10 MiB at 30 frames a second", Seconds([&] { Download(game, 10, 1.0 / 30); }), 1);
  // Times 30 turns seconds into a share of a frame: a longest frame of 0.02 s gives 0.6.
  AtMost("longest frame in a flood that the script cannot keep up with / a frame at 30 a second",
         Download(game, 10, 0, "for _ = 1, 10000 do end") * 30, 1);
  // The inverse of a ratio of times is a ratio of speeds: twice the time gives 0.5.
  AtLeast("reading speed / a bare 1024-byte read loop",
          1 / Ratio([&] { Download(game, 64, 0); }, [] { BareDownload(64); }, 7), 0.5);
});

const Benchmark kDes("DES", [] {
  constexpr int kSize = 16384, kCalls = 2000;
  // Single DES lives in OpenSSL's legacy provider. Naming a provider stops the default one from
  // loading by itself, so both are named.
  Process openssl({"/usr/bin/openssl", "speed", "-provider", "legacy", "-provider", "default", "-mr", "-elapsed",
                   "-seconds", "1", "-bytes", std::to_string(kSize), "-evp", "des-ecb"});
  if (openssl.Wait() != 0) throw IoError(openssl.Errors());
  const std::string report = openssl.Output();
  // With -mr the figure in bytes per second is the last field of a line split by colons.
  const double bytesPerSecond = std::stod(report.substr(report.rfind(':') + 1));
  const std::string text(kSize, 'x');
  const double seconds = Seconds([&] {
    for (int call = 0; call < kCalls; ++call) Crypt::DesEncode("12345678", text);
  });
  AtLeast("DesEncode / openssl speed", kSize * kCalls / seconds / bytesPerSecond, 0.8);
});

}  // namespace
}  // namespace quorlen::bench
