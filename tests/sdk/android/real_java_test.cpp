/*
 * Drives adapters against a Java runtime loaded into the test process, using the class path built
 * for the tests. Settings are changed before Start, which runs the adapter's Init; scripts then
 * call the global sdk, and what Java answers is read back as text.
 */
#include "sdk/channel_test.h"

// A Java VM is never unloaded, and keeps its own books.
extern "C" const char* __lsan_default_suppressions() { return "leak:/jvm/\n"; }
// GCC 12's leak checker misjudges the thread-local blocks of a library loaded at run time, and crashes reading them.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

namespace quorlen {
namespace {

struct RealJava : ChannelTest {
  RealJava() { Settings().JavaClassPath = BuildPath("tests/sdk/android/classes"); }
};

TEST_F(RealJava, ASessionRunsFromInitToLogout) {
  Start(3);
  EXPECT_EQ(AwaitResult(), "initUJSDK result=true resultMsg=就绪");
  Lua("sdk:Login()");
  EXPECT_EQ(AwaitResult(), "login result=true uid=u1 token=SECRET");
  Lua("sdk:Pay(params{productId = 'p7', productName = '宝💎', productPrice = '600'})");
  EXPECT_EQ(AwaitResult(), "pay result=true resultMsg=p7 宝💎 2 600 null");
  // Functions are taken with a dot, so sdk is passed by hand as self. A Java exception surfaces as
  // a Lua error that carries its class and message.
  Lua(R"(
    fails("IllegalArgumentException: no product", sdk.Pay, sdk, params{})
    fails("MainActivity.upRoleInfo: no public static method", sdk.UpRoleInfo, sdk, params{type = "1"})
    sdk:Logout())");
  EXPECT_EQ(AwaitResult(), "logout result=true");

  EXPECT_THAT(ErrorOf([&] { Start(14); }), HasSubstr("NoClassDefFoundError"));
  TakeErrors();
}

TEST_F(RealJava, ValuesKeepTheirTypesAndJavaMayEndTheGame) {
  Start(2);
  EXPECT_EQ(AwaitResult(), "InitSDK result=true error=false/");
  // 1 << 40 is 1099511627776, so a bridge that narrowed integers to 32 bits would alter it. The
  // integer roleCreateTime comes back as 2.0, a floating-point value.
  Lua(R"(
    assert(sdk:HasExitGameDialog())
    sdk:SendLoginRole(params{uid = "u", roleId = 1 << 40, roleName = "r", serverId = -3, serverName = "s", roleLv = 1,
                             vipLv = true, power = 9, currency = "c", balance = 1.5, roleCreateTime = 2}))");
  EXPECT_EQ(AwaitResult(), "Pay result=false error=1099511627776 -3 true 9 1.5 2.0");

  Lua("sdk:Login()");
  Frames();
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("no receiver")));

  Lua("sdk:ShowExitGameDialog() fails('has exited', sdk.Login, sdk)");
  EXPECT_TRUE(RunUntil(&Application::IsQuitPending));
}

TEST_F(RealJava, AMissingRuntimeIsAnError) {
  Settings().JavaHome = "nowhere";
  EXPECT_THAT(ErrorOf([&] { Start(2); }), HasSubstr("the Java runtime cannot be loaded"));
}

}  // namespace
}  // namespace quorlen
