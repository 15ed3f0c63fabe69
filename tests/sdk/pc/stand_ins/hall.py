"""Stands in for the game hall: prints what it hears, and greets, echoes, floods, refuses or drops its client."""
import asyncio
import http
import sys

import websockets


# Written past the library, which would send none of them.
BAD_FRAMES = {
    "bad text": b"\x81\x02\xff\xfe",
    "bad opcode": b"\x83\x00",
    "bad bits": b"\xc1\x01a",
}


class LongRefusal:
    """A status whose reason phrase runs on, and carries a key."""
    value = 403
    phrase = "SECRET2 " + "x" * 4000


async def refuse_strangers(path, headers):
    if path.endswith("/stranger"):
        return http.HTTPStatus.FORBIDDEN, [], b""
    if path.endswith("/talker"):
        return LongRefusal, [], b""


async def serve(client):
    print("path", client.path, flush=True)
    await client.send("welcome")
    async for frame in client:
        print(f"frame [{frame}]", flush=True)
        if frame.startswith("echo "):
            await client.send(frame)
        if frame.startswith("flood "):
            await client.send("x" * int(frame[6:]))
        if frame == "drop me":
            await client.close(4000, "dropped")
        if frame.startswith("close "):
            await client.close(4000, frame[6:])
        if frame in BAD_FRAMES:
            client.transport.write(BAD_FRAMES[frame])
            client.transport.pause_reading()
    print("closed", client.close_code, flush=True)


async def main():
    async with websockets.serve(serve, "127.0.0.1", int(sys.argv[1]), process_request=refuse_strangers):
        print("listening", flush=True)
        await asyncio.Future()


asyncio.run(main())
