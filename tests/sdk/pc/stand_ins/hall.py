"""Stands in for the game hall: prints what it hears, and greets, echoes, floods, refuses or drops its client."""
import asyncio
import http
import sys

import websockets


async def refuse_strangers(path, headers):
    if path.endswith("/stranger"):
        return http.HTTPStatus.FORBIDDEN, [], b""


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
    print("closed", client.close_code, flush=True)


async def main():
    async with websockets.serve(serve, "127.0.0.1", int(sys.argv[1]), process_request=refuse_strangers):
        print("listening", flush=True)
        await asyncio.Future()


asyncio.run(main())
