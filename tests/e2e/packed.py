"""The game's packed text (an AMF3 string behind the "<>" marker, zlib, Base64), for e2e fixtures and checks."""
import base64
import zlib


def _u29(n):
    if n < 0x80:
        return bytes([n])
    if n < 0x4000:
        return bytes([(n >> 7) | 0x80, n & 0x7F])
    if n < 0x200000:
        return bytes([(n >> 14) | 0x80, ((n >> 7) & 0x7F) | 0x80, n & 0x7F])
    return bytes([(n >> 22) | 0x80, ((n >> 15) & 0x7F) | 0x80, ((n >> 8) & 0x7F) | 0x80, n & 0xFF])


def pack(text):
    payload = b"<>" + text.encode()
    return base64.b64encode(zlib.compress(b"\x06" + _u29(len(payload) << 1 | 1) + payload, 9)).decode()


def unpack(packed):
    if not packed:
        return ""
    raw = zlib.decompress(base64.b64decode(packed)).decode("utf-8", "replace")
    return raw[raw.index("<>") + 2:]
