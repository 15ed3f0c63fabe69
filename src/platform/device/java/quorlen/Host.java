package quorlen;

/** How a channel's Java code answers the game. Compile it with that code. */
public final class Host {
  private Host() {}

  /**
   * Calls an operation of the scene object with that name, on the game's main thread, at the start of its next frame.
   * Any thread may send.
   */
  public static native void sendMessage(String objectName, String operation, String text);
}
