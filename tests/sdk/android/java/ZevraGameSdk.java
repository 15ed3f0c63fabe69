package com.varnholte.zevrasdk;

import quorlen.Host;

/** Stands in for the Zevra channel, whose methods take and give more than texts. */
public final class ZevraGameSdk {
  public static void InitSDK(boolean debug, String url) {
    Host.sendMessage("[ZevraGameSDK]", "InitSdkSucc", debug + "/" + url);
  }

  public static void SendLoginRole(String uid, long roleId, String roleName, int serverId, String serverName, int level,
      boolean vip, long power, String currency, double balance, double created) {
    Host.sendMessage("[ZevraGameSDK]", "onPayFailed",
        roleId + " " + serverId + " " + vip + " " + power + " " + balance + " " + created);
  }

  public static void Login() { Host.sendMessage("Nobody", "LoginSucc", "SECRET"); }
  public static boolean HasExitGameDialog() { return true; }

  public static boolean ShowExitGameDialog() {
    System.exit(0);
    return true;
  }
}
