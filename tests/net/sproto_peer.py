#!/usr/bin/python3
"""Checks the game server's codec against the client's module: sproto_peer.py SCHEMA FROM_CLIENT TO_CLIENT SEED.

FROM_CLIENT has a line per message, its packed bytes in hex and its value in the canonical form of `canonical`; each
must read as that value and write back as the same bytes. TO_CLIENT gets a line for each of as many random messages
of the server's own, in the same form. Differences go to the standard output, and the status is 1.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../../sample/servers"))
import codec  # noqa: E402


def canonical(value):
    """A text that two readers of one message agree on, whatever the order of their maps."""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, int):
        return f"i{value}"
    if isinstance(value, float):
        return "f%.17g" % value
    if isinstance(value, str):
        value = value.encode()
    if isinstance(value, bytes):
        return "s" + value.hex()
    if isinstance(value, list):
        value = {index: element for index, element in enumerate(value, 1)}
    return "{" + ",".join(sorted(f"{canonical(key)}={canonical(element)}" for key, element in value.items())) + "}"


def number(generator):
    return generator.choice([generator.randint(0, 32766), generator.randint(-2**31, 2**31 - 1),
                             generator.randint(-2**63, 2**63 - 1), 32767, -1, 2**31, -2**31, -2**31 - 1])


def double(generator):
    return generator.choice([generator.uniform(-1e6, 1e6), -0.0, math.inf, 1e-300, float(generator.randint(-9, 9))])


def text(generator):
    return bytes(generator.randint(0, 255) for _ in range(generator.randint(0, 6)))


def point(generator):
    return {name: number(generator) for name in ("px", "py") if generator.random() < 0.7}


def unit(generator):
    some = lambda make: [make(generator) for _ in range(generator.randint(0, 4))]  # noqa: E731
    candidates = {
        "uid": lambda: number(generator), "label": lambda: text(generator),
        "alive": lambda: generator.random() < 0.5, "speed": lambda: double(generator),
        "scale": lambda: generator.randint(-10**12, 10**12) / 1000, "pos": lambda: point(generator),
        "path": lambda: some(point), "hp": lambda: some(number), "flags": lambda: some(lambda g: g.random() < 0.5),
        "names": lambda: some(text), "rates": lambda: some(double),
        "weights": lambda: [generator.randint(-10**6, 10**6) / 10 for _ in range(generator.randint(0, 4))],
        "byx": lambda: {p["px"]: p for p in ({"px": number(generator), "py": 1} for _ in range(generator.randint(0, 3)))},
        "stats": lambda: {text(generator): number(generator) for _ in range(generator.randint(0, 3))},
        "raw": lambda: text(generator),
    }
    return {name: make() for name, make in candidates.items() if generator.random() < 0.6}


def main():
    schema_file, from_client, to_client, seed = sys.argv[1:]
    schema = codec.Schema(open(schema_file).read())
    problems = 0
    for line in open(from_client):
        packed, expected = line.split()
        record, _ = codec.decode(schema, "Unit", codec.unpack(bytes.fromhex(packed)))
        again = codec.pack(codec.encode(schema, "Unit", record)).hex()
        if canonical(record) != expected or again != packed:
            problems += 1
            print(f"{packed}: read as {canonical(record)}, written as {again}")
    generator = random.Random(int(seed))
    with open(to_client, "w") as output:
        for _ in range(500):
            record = unit(generator)
            packed = codec.pack(codec.encode(schema, "Unit", record))
            output.write(f"{packed.hex()} {canonical(codec.decode(schema, 'Unit', codec.unpack(packed))[0])}\n")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
