package com.varnholtgm.hvpx;

import quorlen.Host;

/** Stands in for the Ulvane channel. It answers from threads of its own, and has no role report. */
public final class MainActivity {
  private static void answer(String reply, String text) {
    new Thread(() -> Host.sendMessage("UlvaneGameSDK", reply, text)).start();
  }

  public static void initUJSDK() { answer("onInitSDKSucc", "就绪"); }
  public static void login() { answer("onLogin", "u1|SECRET"); }
  public static void logout() { answer("onLogout", null); }

  public static void pay(String extInfo, String id, String name, String description, String count, String price,
      String currency, String rate, String roleId, String roleName, String serverId, String serverName) {
    if (id == null) throw new IllegalArgumentException("no product");
    answer("onPaySuccess", id + " " + name + " " + name.codePointCount(0, name.length()) + " " + price + " " + extInfo);
  }
}
