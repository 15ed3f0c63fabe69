"""The messages of the game's schema, as the client's module "sproto.core" writes them: docs/protocol.md has the bytes.

A record is a dict, an array a list, a map a dict, a string or binary field bytes. Damaged input raises ValueError.
"""

import re
import struct

MAX_INLINE = 0x7FFE
BUILT_IN = {"integer", "boolean", "string", "binary", "double"}
TOKEN = re.compile(r"\s+|#[^\n]*|(\.?[A-Za-z_][A-Za-z0-9_.]*|\d+|[{}:*()])")


class Field:
    def __init__(self, name, tag, array, type_name, suffix):
        self.name, self.tag, self.array, self.type_name, self.suffix = name, tag, array, type_name, suffix
        self.places = self.record = self.key = self.value = None


def tokens(text):
    at = 0
    while at < len(text):
        match = TOKEN.match(text, at)
        if not match:
            raise ValueError(f"the schema cannot be read at {text[at:at + 20]!r}")
        at = match.end()
        if match.group(1):
            yield match.group(1)


class Schema:
    """The types and protocols of a schema's text."""

    def __init__(self, text):
        self.types, self.protocols = {}, {}
        self._queue = list(tokens(text))[::-1]
        while self._queue:
            token = self._take()
            if token.startswith("."):
                self._type(token[1:])
            else:
                self._protocol(token)
        for scope, fields in self.types.items():
            for field in fields:
                self._resolve(scope, field)

    def _take(self, expected=None):
        if not self._queue:
            raise ValueError("the schema ends too soon")
        token = self._queue.pop()
        if expected and token != expected:
            raise ValueError(f"expected {expected} in the schema, not {token}")
        return token

    def _next(self):
        return self._queue[-1] if self._queue else None

    def _type(self, name):
        if name in self.types:
            raise ValueError(f"redefined {name}")
        fields = self.types[name] = []
        self._take("{")
        while self._next() != "}":
            if self._next().startswith("."):
                self._type(f"{name}.{self._take()[1:]}")
            else:
                fields.append(self._field())
        self._take("}")
        fields.sort(key=lambda field: field.tag)

    def _field(self):
        name, tag = self._take(), int(self._take())
        self._take(":")
        array = self._next() == "*" and bool(self._take())
        type_name, suffix = self._take(), None
        if self._next() == "(":
            self._take()
            suffix = "" if self._next() == ")" else self._take()
            self._take(")")
        return Field(name, tag, array, type_name, suffix)

    def _protocol(self, name):
        protocol = {"name": name, "tag": int(self._take()), "request": None, "response": None}
        self._take("{")
        while self._next() != "}":
            which = self._take()
            if self._next() == "{":
                protocol[which] = f"{name}.{which}"
                self._type(protocol[which])
            elif (type_name := self._take()) != "nil":
                protocol[which] = type_name
        self._take("}")
        self.protocols[name] = self.protocols[protocol["tag"]] = protocol

    def _resolve(self, scope, field):
        if field.type_name in BUILT_IN:
            if field.type_name == "integer" and field.suffix and field.suffix.isdigit():
                field.places = int(field.suffix)
            return
        while scope and f"{scope}.{field.type_name}" not in self.types:
            scope = scope.rpartition(".")[0]
        field.record = f"{scope}.{field.type_name}" if scope else field.type_name
        fields = self.types[field.record]
        if field.array and field.suffix == "":
            field.key, field.value = fields[0], fields[1]
        elif field.array and field.suffix:
            field.key = next(member for member in fields if member.name == field.suffix)


def chunk(data):
    return struct.pack("<I", len(data)) + data


def fits32(number):
    return -2**31 <= number < 2**31


def scaled(field, value):
    if field.places is None:
        return value
    product = float(value) * float(10**field.places)
    whole = float(int(abs(product)))
    return int(whole + (abs(product) - whole >= 0.5)) * (-1 if product < 0 else 1)


def encode(schema, type_name, record):
    slots, chunks, last = [], [], -1
    for field in schema.types[type_name]:
        value = record.get(field.name)
        if value is None:
            continue
        if field.tag > last + 1:
            slots.append(2 * (field.tag - last - 1) - 1)
        last = field.tag
        if field.array:
            slots.append(0)
            chunks.append(chunk(encode_array(schema, field, value)))
        elif field.type_name in ("integer", "boolean"):
            number = scaled(field, int(value) if isinstance(value, bool) else value)
            if 0 <= number <= MAX_INLINE:
                slots.append((number + 1) * 2)
            else:
                slots.append(0)
                chunks.append(chunk(struct.pack("<i" if fits32(number) else "<q", number)))
        else:
            slots.append(0)
            chunks.append(chunk(encode_value(schema, field, value)))
    return struct.pack(f"<{len(slots) + 1}H", len(slots), *slots) + b"".join(chunks)


def encode_value(schema, field, value):
    if field.type_name == "double":
        return struct.pack("<d", value)
    if field.record:
        return encode(schema, field.record, value)
    return value


def encode_array(schema, field, values):
    if field.value:
        return b"".join(chunk(encode(schema, field.record, {field.key.name: key, field.value.name: value}))
                        for key, value in values.items())
    if field.key:
        values = values.values()
    if field.type_name == "integer":
        numbers = [scaled(field, value) for value in values]
        if not numbers:
            return b""
        width = "i" if all(fits32(number) for number in numbers) else "q"
        return bytes([struct.calcsize(width)]) + struct.pack(f"<{len(numbers)}{width}", *numbers)
    if field.type_name == "double":
        return b"\x08" + struct.pack(f"<{len(values)}d", *values) if values else b""
    if field.type_name == "boolean":
        return bytes(1 if value else 0 for value in values)
    return b"".join(chunk(encode_value(schema, field, value)) for value in values)


def need(data, at, size):
    if len(data) - at < size:
        raise ValueError("the message is cut short")


def decode(schema, type_name, data, depth=0):
    """The record at the start of `data`, and the bytes that it used."""
    if depth >= 64:
        raise ValueError("the message is nested too deeply")
    need(data, 0, 2)
    count, = struct.unpack_from("<H", data)
    need(data, 2, 2 * count)
    at, tag, record = 2 + 2 * count, -1, {}
    fields = {field.tag: field for field in schema.types[type_name]}
    for slot in struct.unpack_from(f"<{count}H", data, 2):
        tag += 1
        if slot & 1:
            tag += slot // 2
            continue
        content = None
        if slot == 0:
            need(data, at, 4)
            size, = struct.unpack_from("<I", data, at)
            need(data, at + 4, size)
            content, at = data[at + 4:at + 4 + size], at + 4 + size
        field = fields.get(tag)
        if field:
            record[field.name] = decode_field(schema, field, slot // 2 - 1, content, depth)
    return record, at


def number_of(field, number):
    if field.type_name == "double":
        return struct.unpack("<d", struct.pack("<q", number))[0]
    return number if field.places is None else float(number) / float(10**field.places)


def whole(schema, type_name, data, depth):
    record, used = decode(schema, type_name, data, depth + 1)
    if used != len(data):
        raise ValueError("bytes follow a nested record")
    return record


def decode_field(schema, field, small, content, depth):
    if content is None:
        if field.array or field.type_name not in ("integer", "boolean"):
            raise ValueError(f"{field.name} cannot be inline")
        return small != 0 if field.type_name == "boolean" else number_of(field, small)
    if field.array:
        return decode_array(schema, field, content, depth)
    if field.type_name in ("integer", "double"):
        if len(content) not in (4, 8):
            raise ValueError(f"{field.name} has {len(content)} bytes")
        return number_of(field, struct.unpack("<i" if len(content) == 4 else "<q", content)[0])
    if field.type_name == "boolean":
        raise ValueError(f"{field.name} is not inline")
    return whole(schema, field.record, content, depth) if field.record else bytes(content)


def items(content):
    at = 0
    while at < len(content):
        need(content, at, 4)
        size, = struct.unpack_from("<I", content, at)
        need(content, at + 4, size)
        yield content[at + 4:at + 4 + size]
        at += 4 + size


def decode_array(schema, field, content, depth):
    if field.type_name in ("integer", "double"):
        if len(content) <= 1:
            return []
        width = content[0]
        if width not in (4, 8) or (len(content) - 1) % width:
            raise ValueError(f"{field.name} has elements of {width} bytes")
        numbers = struct.unpack(f"<{(len(content) - 1) // width}{'i' if width == 4 else 'q'}", content[1:])
        return [number_of(field, number) for number in numbers]
    if field.type_name == "boolean":
        return [byte != 0 for byte in content]
    if not field.record:
        return [bytes(item) for item in items(content)]
    elements = [whole(schema, field.record, item, depth) for item in items(content)]
    if not field.key:
        return elements
    if any(field.key.name not in element or (field.value and field.value.name not in element)
           for element in elements):
        raise ValueError(f"an element of {field.name} lacks its key or value")
    if field.value:
        return {element[field.key.name]: element[field.value.name] for element in elements}
    return {element[field.key.name]: element for element in elements}


def pack(data):
    data += bytes(-len(data) % 8)
    packed, run = bytearray(), None
    for at in range(0, len(data), 8):
        group = data[at:at + 8]
        full = sum(1 for byte in group if byte)
        if run is not None and full >= 6 and packed[run] < 255:
            packed[run] += 1
            packed += group
            continue
        run = None
        if full == 8:
            packed += b"\xff\x00"
            run = len(packed) - 1
            packed += group
        else:
            packed.append(sum(1 << i for i, byte in enumerate(group) if byte))
            packed += bytes(byte for byte in group if byte)
    return bytes(packed)


def unpack(packed):
    data, at = bytearray(), 0
    while at < len(packed):
        tag, at = packed[at], at + 1
        if tag == 0xFF:
            need(packed, at, 1)
            size = (packed[at] + 1) * 8
            need(packed, at + 1, size)
            data += packed[at + 1:at + 1 + size]
            at += 1 + size
            continue
        for i in range(8):
            if tag >> i & 1:
                need(packed, at, 1)
                data.append(packed[at])
                at += 1
            else:
                data.append(0)
        if len(data) > 16 << 20:
            raise ValueError("the message is larger than 16 MiB")
    return bytes(data)
