/*
 * Tests the file helpers, the version check and the download units through their Lua bindings.
 * Plain functions are checked from a table of expressions, asynchronous reads by running until
 * they are done, and error reports by a local TCP peer that receives the request in place of a
 * collector.
 */
#include <sys/stat.h>

#include "core/app/app_const.h"
#include "core/logger/logger.h"
#include "platform/base/text.h"
#include "support/game_test.h"
#include "support/tcp_peer.h"

namespace quorlen {
namespace {

using Files = GameTest;

TEST_F(Files, SizesPathsHashesAndVersions) {
  Lua("F, newer = Client.FileHelper, Client.BuildUtils.CheckIsNewVersion");
  // Each pair is a Lua expression and its result as text. A size of -1 counts as unsigned, so 2^64
  // / 2^40 gives 16777216 TB. The hash writes each byte without a leading zero, so the MD5 byte 01
  // becomes "1" and 31 digits remain. Version parts compare as numbers, which puts 1.10 after 1.9,
  // and a fourth part is ignored.
  const std::pair<std::string, const char*> cases[] = {
      {"F.GetFileSize(1536, 'K') .. F.GetFileSize(1536, 'KM') .. F.GetFileSize(1536, 'B')", "1.50KB0.00MB1536B"},
      {"F.GetFileSizeAutoFormat(1023) .. F.GetFileSizeAutoFormat(1 << 20)", "1023B1.00MB"},
      {"F.GetFileSizeAutoFormat(-1)", "16777216.00TB"},
      {"F.GetFileExtension('a.b/c.d.PNG') .. F.GetFileExtension('a.b/c') .. F.GetFileExtension('c.')", ".png"},
      {"F.FullPathToAssetPath(F.FormatToSysFilePath(Client.Application.appFolder .. '/a/b'))", "Assets/a/b"},
      {"F.FullPathToAssetPath('/elsewhere/a') == nil", "True"},
      {"F.GetTextHash('abc')", "90150983cd24fb0d6963f7d28e17f72"},
      {"F.GetTextHash('a', Client.Encoding.Unicode) == F.GetBytesHash('a\\0')", "True"},
      {"newer('1.2.3', '1.2.4') and newer('1.9.9', '1.10.0.x')", "True"},
      {"newer('1.3.0', '1.2.9') or newer('1.2.3', '1.2.3') or newer('1.2', '1.2.3') or newer('1.2.x', '2.0.0')",
       "False"}};
  for (const auto& [expression, text] : cases) EXPECT_EQ(LuaText("return " + expression), text) << expression;
}

TEST_F(Files, AVersionThatIsNoNumberIsReported) {
  TcpPeer collector;
  // Set before the version checks, so that their reports go to the peer's port.
  AppConst::REPORT_ERROR_URL = fmt::format("http://127.0.0.1:{}/", collector.Port());
  // A host's version file, long and with lines that would pass for an entry of their own.
  Lua("local newer = Client.BuildUtils.CheckIsNewVersion assert(not newer('1.2.x', '1.2.3'))"
      "assert(not newer('1.2.3', '1.2.' .. string.rep('x', 8 << 20) .. '\\n | \\nclientversion:forged'))");
  for (int tick = 0; tick < 5; ++tick) Logger::CheckReportError();
  collector.Accept();
  // TCP may deliver the request in pieces, so reading goes on until the separators and the closing
  // line have arrived.
  std::string request;
  while (std::ranges::count(request, '|') < 3 || !request.ends_with(" | \n")) request += collector.Receive();
  EXPECT_THAT(request, HasSubstr(" \n parse version error. clientversion: 1.2.x serverversion: 1.2.3\n "));
  EXPECT_THAT(request, HasSubstr("serverversion: 1.2.xxx"));
  // The 8,388,608 letters have to arrive shortened and marked as such, which keeps the whole
  // request below 65,536 bytes.
  EXPECT_THAT(request, HasSubstr("xxx …[8386"));
  EXPECT_LT(request.size(), 64u << 10);
  // Line breaks inside a version must not let its text begin a line of the report.
  EXPECT_THAT(Split(request, '\n'), testing::Each(testing::Not(testing::StartsWith("clientversion:forged"))));
}

TEST_F(Files, ReadsGiveTheContentsOrTheErrorAndNeverWaitOnAPipe) {
  // A UTF-16 byte order mark and one character. `ReadText` decodes them, while the byte reads
  // return all four bytes.
  scratch.Write("wide", "\xFF\xFE\x2D\x4E");
  // Opening a pipe that has no writer normally blocks, so a reader that did not refuse it would
  // hang the test.
  ASSERT_EQ(mkfifo(scratch.Path("pipe").c_str(), 0600), 0);
  Lua(fmt::format("folder = '{}/'", scratch.Path()));
  Lua(R"(
    local F = Client.FileHelper
    assert(F.ReadText(folder .. "wide") == "中")
    fails("not a regular file", F.ReadBytes, folder .. "pipe")
    bytes, missing = F.AsyncReadBytes(folder .. "wide"), F.AsyncReadText(folder .. "missing")
    assert(not bytes.IsDone and bytes.Result == nil)
  )");
  // An assertion that ends the test, because the results mean nothing before both reads are done:
  // until then `Result` is nil, and afterwards a failed read raises its error there.
  ASSERT_TRUE(RunUntil([&] { return LuaText("return bytes.IsDone and missing.IsDone") == "True"; }));
  Lua(R"(
    assert(bytes.Result == "\xFF\xFE\x2D\x4E" and not missing.Succeeded)
    fails("cannot open", function() return missing.Result end)
  )");
}

TEST_F(Files, DownloadUnitsTellTheirHandlersAndSort) {
  // Setting the same progress twice tells the handler once. `ResetState` clears completion and
  // error but keeps the progress. Units with the same path are equal whatever their URL, and
  // priority orders them before the id does.
  Lua(R"(
    local told = {}
    local function tell(what) told[#told + 1] = what or "complete" end
    local unit, plain = Client.DownloadFileUnit("url", "path", tell, tell, tell), Client.DownloadBuffUnit("url")
    assert(unit.Error == "" and plain.Error == nil and plain.Buff == nil)
    unit.Progress = 0.5
    unit.Progress = 0.5
    unit:Complete()
    unit:SetError("late")
    assert(table.concat(told, " ") == "0.5 complete late" and unit.IsComplete and unit.Error == "late")
    unit:ResetState()
    assert(not unit.IsDone and not unit.IsComplete and unit.Error == "" and unit.Progress == 0.5)
    assert(unit:Equals(Client.DownloadFileUnit("other", "path")) and not unit:Equals(nil))
    unit.Id, plain.Id = 7, 3
    assert(unit:CompareTo(plain) == 1 and unit:Compare(plain, plain) == 0)
    plain.Priority = 1
    assert(unit:CompareTo(plain) == -1)
  )");
}

}  // namespace
}  // namespace quorlen
