#include "lua/host/lua_service.h"
#include "platform/package/bundle.h"
#include "support/game_test.h"
#include "support/web_host.h"

namespace quorlen {
namespace {

using testing::Contains;

class HttpHelperTest : public GameTest {
 protected:
  HttpHelperTest() {
    scratch.Write("web/a.txt", "\xEF\xBB\xBFhello");
    Lua("Http, url = Client.HttpHelper, '" + host.Url() + "'");
  }

  // What the call gives to its callback `f`.
  std::string Answer(const std::string& call) {
    Lua("answer = nil local function f(...) answer = table.concat({...}, ' ') end " + call + " assert(not answer)");
    EXPECT_TRUE(RunUntil([&] { return !Lua("return answer").IsNil(); }));
    return LuaText("return answer");
  }

  const UnrulyHost host{scratch.Path("web")};
};

TEST_F(HttpHelperTest, TextGetsAnswerWithTheBodyOrWithError) {
  const std::pair<std::string, std::string> forms[] = {{"ReadUrlEngine", "ReadUrlEngine "},
                                                       {"ReadUrlEngine2", "ReadUrlEngine "},
                                                       {"ReadUrlEngineToString", "IEReadUrlEngineToString"}};
  for (const auto& [name, lead] : forms) {
    EXPECT_EQ(Answer("Http." + name + "(url .. '/a.txt', f)"), "hello");
    EXPECT_EQ(Answer("Http." + name + "(url .. '/none', f)"), "error");
    EXPECT_THAT(TakeLines(), ElementsAre(lead + "错误--->  HTTP status 404   path---->  " + host.Url() + "/none"));
  }
  EXPECT_EQ(Answer("Http.ReadUrlEngineToString_TWO(url .. '/a.txt', '7', f)"), "7 hello");
  EXPECT_EQ(Answer("Http.ReadUrlEngineToString_TWO('file:///etc/hostname', '7', f)"), "7 error");
  const std::string atCall = "嗯哈哈哈" + std::string(29, '=');
  EXPECT_THAT(TakeErrors(), ElementsAre(atCall, "回去" + std::string(16, '-'), atCall));
}

TEST_F(HttpHelperTest, DownloadsABundleOrNone) {
  scratch.Write("web/b", Bundle::Pack({{"Assets/Lamp.prefab", R"({"name": "Lamp"})"}}));
  EXPECT_EQ(Answer("Http.DownloadAssetBundle(url .. '/b', function(b) f(b:LoadAsset('assets/lamp.prefab').name) end)"),
            "Lamp");
  for (const std::string path : {"/a.txt", "/none"}) {
    EXPECT_EQ(Answer("Http.DownloadAssetBundle(url .. '" + path + "', function(b) f(tostring(b)) end)"), "nil");
  }
}

TEST_F(HttpHelperTest, BlockingCallsGiveTheStatusOrTheFailure) {
  host.Misbehave("moved", ">/a.txt");
  Lua(R"(
    local function both(status, content) return status .. " " .. tostring(content) end
    assert(both(Http.ReadUrl(url .. "/a.txt")) == "200 hello")
    assert(both(Http.ReadUrlToBytes(url .. "/a.txt")) == "200 \xEF\xBB\xBFhello")
    assert(both(Http.ReadUrl(url .. "/moved")) == "302 nil")
    assert(both(Http.ReadUrl(url .. "/none")) == "-1 nil")

    local form = "application/x-www-form-urlencoded "
    assert(Http.PostWebRequestString(url, "é") == form .. "c3a9")
    assert(Http.PostWebRequestByte(url, "\0\255") == form .. "00ff")
    assert(Http.PostWebRequest(url, "é😀", Client.Encoding.Unicode) == form .. "e9003dd800de")
    assert(Http.PostWebRequest(url, "aé", Client.Encoding.ASCII) == form .. "613f")
    assert(Http.PostWebRequestString("http://127.0.0.1:1", ""):find("connect"))
    assert(Http.GetIP():match("^%d+%.%d+%.%d+%.%d+$"))
  )");
  EXPECT_THAT(TakeErrors(), ElementsAre("ReadUrl.ReadUrl异常：HTTP status 404"));
  EXPECT_THAT(TakeLines(), Contains("PostWebRequestByte  http 回复  application/x-www-form-urlencoded 00ff"));
}

TEST_F(HttpHelperTest, ARequestUnderWayDoesNotKeepTheVmFromEnding) {
  Lua("Http.ReadUrlEngine(url .. '/none', error) Http.ReadUrlEngineToString(url .. '/none', error)");
  LuaService::Uninit();
  size_t answers = 0;
  EXPECT_TRUE(RunUntil([&] { return (answers += TakeLines().size()) >= 2; }));
}

}  // namespace
}  // namespace quorlen
