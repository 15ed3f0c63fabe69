/*
 * Tests the binary reader, the writer and the bundle file tools against bytes written out by hand,
 * mostly from Lua through the bound classes. The fixture supplies the helpers and one complete
 * bundle list, which one test has to reproduce exactly and another cuts short and damages.
 * Integers are little endian, and texts and byte arrays carry a four-byte length in front.
 */
#include <random>

#include "assets/binary/asset_path_map_file.h"
#include "assets/binary/binary_file_tools.h"
#include "platform/base/files.h"
#include "support/game_test.h"

namespace quorlen {
namespace {

class Records : public GameTest {
 protected:
  // Runs anew for each test, as the framework builds a fixture per test. `path` names a scratch
  // file that does not exist until a test writes it.
  Records() {
    Lua(fmt::format("path = '{}'", scratch.Path("record")));
    // `hex` drops the spaces and turns each pair of digits into one byte. `read` calls a single
    // reader method by its name and returns what it gave. `bundles` holds one record, with its
    // count of 1 straight after the first flag.
    Lua(R"(
      function hex(text) return (text:gsub("%s", ""):gsub("..", function(pair) return string.char(tonumber(pair, 16)) end)) end
      Reader, Writer, Tools = Client.BitReadHelper, Client.BitWriterHelper, Client.BinaryFileTools
      function read(bytes, how) return Reader.ReadToBytes(bytes, {ReadTo = function(self, r) self.value = r[how](r) end}).value end
      bundles = "ABFIS" .. hex "01000000"
        .. "ABFI" .. hex "02000000 3132  00000000  01000000 FF  01000000"
        .. "ABFDI" .. hex "FEFFFFFF  EFBEADDE  02000000 6162"
        .. "ABFLI" .. hex "02000000 01000000 37 01000000 38  01000000 01000000 39"
    )");
  }
};

TEST_F(Records, EveryValueHasItsBytes) {
  // Each case runs both ways. 300 is 0x012C, hence the bytes 2C 01 00 00, and a text's length
  // counts UTF-8 bytes: "a中" has 1 + 3 = 4. The asserts after the loop only read: any non-zero
  // byte is true, a length of -1 gives nil, and a text whose length exceeds the data gives the
  // bytes that are there.
  Lua(R"(
    for _, case in ipairs {
      {"Int32", 300, "2C010000"}, {"UInt32", 0xFFFFFFFE, "FEFFFFFF"}, {"Int16", -2, "FEFF"}, {"UInt16", 0x8001, "0180"},
      {"Int64", -2, "FEFFFFFFFFFFFFFF"}, {"UInt64", 0x8000000000000001, "0100000000000080"}, {"Byte", 200, "C8"},
      {"Float", 1.5, "0000C03F"}, {"Double", -2.0, "00000000000000C0"}, {"Boolean", true, "01"},
      {"Char", 0x41, "41"}, {"Char", 0xE9, "C3A9"}, {"Char", 0x4E2D, "E4B8AD"},
      {"String", "a中", "04000000 61E4B8AD"}, {"String", "", "00000000"}, {"Bytes", "\0\xFF", "02000000 00FF"},
      {"Bytes", nil, "00000000"},
    } do
      local kind, value, bytes = case[1], case[2], hex(case[3])
      assert(Writer.WriteTo {WriteTo = function(_, w) w["Write" .. kind](w, value) end} == bytes, kind)
      assert(read(bytes, "Read" .. kind) == value, kind)
    end
    assert(read(hex "02", "ReadBoolean") == true and read(hex "FFFFFFFF", "ReadBytes") == nil)
    assert(read(hex "FFFFFF7F 6162", "ReadString") == "ab")
    fails("ends inside", read, hex "010203", "ReadInt32")
    fails("ends inside", read, hex "E4B8", "ReadChar")
    fails("no character", read, "😀", "ReadChar")
  )");
}

TEST_F(Records, TablesNestAndGoThroughFilesAndStreams) {
  // Filled beforehand and longer than the record, so that the last check can tell overwriting from
  // truncating.
  scratch.Write("record", std::string(30, '.'));
  // `Write` chooses the format by the Lua value: 7 becomes an Int32, false one byte and 2.0 a
  // double. `kept` holds on to the reader to show that it is closed once `ReadTo` returns, and the
  // stream is closed even when its read fails.
  Lua(R"(
    local map = Client.AssetPathMapFile()
    map.Maper.k = "v"
    local record = {n = 7, map = map}
    function record:WriteTo(w) w:Write(self.n) w:Write(false) w:Write(self.map) w:Write(2.0) end
    function record:ReadTo(r) self.n, self.flag, self.map = r:ReadInt32(), r:ReadBoolean(), r:ReadObject(Client.AssetPathMapFile()) kept = r end
    bytes = hex "07000000 00  01000000 01000000 6B 01000000 76  0000000000000040"
    local stream = Client.MemoryStream()
    Writer.WriteTo(record, stream)
    assert(stream:ToArray() == bytes)
    Writer.WriteTo(record, path)
    fails("broken", Writer.WriteTo, {WriteTo = function(_, w) w:Write("half") error "broken" end}, path)

    for _, source in ipairs {path, Client.ByteBuffer(bytes), Client.MemoryStream(bytes)} do
      record.n, record.map = nil
      assert(Reader.ReadTo(source, record) == record and record.n == 7 and record.map.Maper.k == "v")
      fails("closed", kept.ReadByte, kept)
    end
    stream = Client.MemoryStream(bytes)
    fails("no function ReadTo", Reader.ReadTo, stream, {})
    fails("closed", stream.Write, stream, "")
    fails("cannot open", Reader.ReadTo, path .. "-missing", record)
    fails("repeated", Client.AssetPathMapFile.Read, hex "02000000" .. hex "01000000 6B 00000000":rep(2))
  )");
  // The record takes 4 + 1 + 14 + 8 = 27 bytes, so 3 of the 30 dots remain. The later write that
  // raised "broken" has left nothing in the file, not even its "half".
  EXPECT_EQ(ReadFile(scratch.Path("record")), LuaText("return bytes") + "...");
}

TEST_F(Records, BundleInfosHaveTheirBytesAndMapTheirKeys) {
  // Writing fails until both lists of `LoadInfo` are set. Lists count from 0, so `AssetPaths[1]`
  // replaces "0" with "8". The name starts at 5 + 4 + 4 = 13, and its length and two bytes end at
  // 19. The path maper needs names that are 64-bit numbers without repeats. `view` is the list
  // itself, not a copy: a change through it reaches `all`, and clearing the property empties it.
  Lua(R"(
    local info, list = Client.ABFileInfo(), Client.ByteBuffer(0)
    info.ABName, info.UserData, info.Location = "12", "\xFF", Client.ABLocationType.Must
    info.DownloadInfo.Priority, info.DownloadInfo.Crc, info.DownloadInfo.HashCode = -2, 0xDEADBEEF, "ab"
    fails("missing", Tools.ToBytes, list, {info})
    info.LoadInfo.AssetPaths, info.LoadInfo.AllDependencies = {"7", "0"}, {"9"}
    info.LoadInfo.AssetPaths[1] = "8"
    Tools.ToBytes(list, {info})
    assert(list:ToString() == bundles)

    local ok, infos = Tools.TryGetABFileInfos(bundles .. "tail")
    local again = {}
    Tools.ToBytes(again, infos)
    assert(ok and infos[0].VariantName == "" and string.char(table.unpack(again)) == bundles)
    local _, none = Tools.TryGetABFileInfos("ABFIS\0\0\0\0")
    local holder = Client.ABFileInfos()
    holder.AllFileInfo = none
    for _, empty in ipairs {none, holder.AllFileInfo} do
      local bytes = Client.ByteBuffer(0)
      Tools.ToBytes(bytes, empty)
      assert(bytes:ToString() == "ABFIS\0\0\0\0")
    end
    local text, position = Tools.GetString(bundles, 13)
    assert(text == "12" and position == 19 and select(2, Tools.VerifyFlag(bundles, 0, "ABFLI")) == 0)
    fails("negative", Tools.GetBytes, hex "FFFFFFFF", 0)
    fails("ends before", Tools.GetInt, bundles, -1)

    local maper = Client.AssetBundlePathMaper(infos)
    assert(select(2, maper:TryGetBundleName(8)) == 12 and not maper:TryGetBundleName(9))
    assert(select(2, maper:TryGetAllDependencies(12))[0] == 9 and not maper:TryGetAllDependencies(7))
    fails("twice", Client.AssetBundlePathMaper, {info, info})
    info.ABName = "-1"
    fails("64-bit", Client.AssetBundlePathMaper, {info})

    local all = Client.ABFileInfos()
    all.AllFileInfo = infos
    local view = all.AllFileInfo
    view[0] = info
    fails("64-bit", Client.AssetBundlePathMaper, all.AllFileInfo)
    all.AllFileInfo = nil
    assert(all.AllFileInfo == nil and #view == 0)
  )");
}

TEST_F(Records, DamagedDataFailsAndKeepsWhatCameBefore) {
  // `record` starts after the five-byte flag and the four-byte count.
  const std::string good = LuaText("return bundles"), record = good.substr(9);
  std::optional<std::vector<ABFileInfo>> infos;
  // Each proper prefix has to fail, from the empty text up to the one that lacks a single byte.
  for (size_t size = 0; size < good.size(); ++size) {
    EXPECT_FALSE(BinaryFileTools::TryGetABFileInfos(good.substr(0, size), infos)) << size;
  }
  // `infos` may still hold a list from the loop, so this also shows that a missing flag clears it.
  EXPECT_FALSE(BinaryFileTools::TryGetABFileInfos(record, infos) || infos);
  // The count claims 2,147,483,647 records and one follows. The call fails but keeps the record
  // that it could read in full.
  EXPECT_FALSE(BinaryFileTools::TryGetABFileInfos("ABFIS\xFF\xFF\xFF\x7F" + record, infos));
  ASSERT_EQ(infos->size(), 1u);
  EXPECT_EQ(infos->front().ABName, "12");
  // Records with empty texts and lists take the least room, so a limit on the count that is based
  // on the remaining bytes must still admit them.
  EXPECT_TRUE(BinaryFileTools::TryGetABFileInfos(LuaText(R"(
    local info, list = Client.ABFileInfo(), Client.ByteBuffer(0)
    info.LoadInfo.AssetPaths, info.LoadInfo.AllDependencies = {}, {}
    Tools.ToBytes(list, {info, info})
    return list:ToString())"),
                                                 infos))
      << "the smallest records";

  // The fixed seed damages the same bytes in every run, so a failure can be repeated.
  std::mt19937 random(1);
  for (int round = 0; round < 2000; ++round) {
    // Each round starts from an undamaged copy. A changed byte may leave the data readable, so the
    // result is ignored and only the number of records is bounded.
    std::string data = good;
    for (int i = 0; i < 3; ++i) data[random() % data.size()] = static_cast<char>(random());
    BinaryFileTools::TryGetABFileInfos(data, infos);
    EXPECT_LE(infos ? infos->size() : 0, 1u);
    // Reads the same bytes, from the count on, as a path map. It may succeed, but an error has to
    // be one of the reader's own.
    EXPECT_THAT(ErrorOf([&] { AssetPathMapFile::Read(data.substr(5)); }),
                testing::ContainsRegex("nothing was raised|ends inside|repeated"));
  }
}

}  // namespace
}  // namespace quorlen
