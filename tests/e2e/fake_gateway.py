"""A hostile remoting gateway on 127.0.0.1 for the e2e runs: python3 fake_gateway.py MODE DIR.

It writes its port to DIR/port and, as calls arrive, the number of calls and the most connections
open at once to DIR/calls and DIR/most. Modes:
  bomb    "quests.loadquests" answers a quest table of small packets whose texts unpack to 4 MiB
          each, one packed text sent once and referred to by every record; other calls get a fault
  silent  no call is ever answered; each connection is held up to HOLD seconds, then dropped
The server stops by itself after LIFE seconds. BOMB_RECORDS (60 unless set) is the number of records
of the bomb table.
"""
import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from packed import _u29, pack  # noqa: E402

HOLD = 30
LIFE = 300
mode, out = sys.argv[1], sys.argv[2]
lock = threading.Lock()
state = {"calls": 0, "open": 0, "most": 0}


def amf3_string(s, table):
    data = s.encode()
    if data and s in table:
        return b"\x06" + _u29(table.index(s) << 1)
    if data:
        table.append(s)
    return b"\x06" + _u29(len(data) << 1 | 1) + data


def amf3(value, table):
    if isinstance(value, str):
        return amf3_string(value, table)
    if isinstance(value, int):
        return b"\x04" + _u29(value & 0x1FFFFFFF)
    if isinstance(value, list):
        body = b"".join(amf3(v, table) for v in value)
        return b"\x09" + _u29(len(value) << 1 | 1) + b"\x01" + body
    raise TypeError(value)


def packet(target, value):
    body = b"\x11" + amf3(value, [])
    utf = lambda s: len(s).to_bytes(2, "big") + s.encode()
    return b"\x00\x03\x00\x00\x00\x01" + utf(target) + utf("null") + len(body).to_bytes(4, "big") + body


def bomb_table():
    text = pack("a" * ((4 << 20) - 64))
    records = []
    for i in range(int(os.environ.get("BOMB_RECORDS", "60"))):
        records.append([500 + i, "Quest", "Dittisham", 1 + i % 6, "Dittisham", 1 + (i + 1) % 6,
                        "", "", "", text, text, text, 1, text, 0])
    return records


BOMB = packet("/1/onResult", bomb_table()) if mode == "bomb" else b""
FAULT = packet("/1/onStatus", ["no such call"])


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_POST(self):
        with lock:
            state["calls"] += 1
            state["open"] += 1
            state["most"] = max(state["most"], state["open"])
            for key in ("calls", "most"):
                with open(os.path.join(out, key), "w") as f:
                    f.write(str(state[key]))
        try:
            request = self.rfile.read(int(self.headers.get("Content-Length", 0)))
            if mode == "silent":
                end = time.time() + HOLD
                while time.time() < end:
                    time.sleep(0.1)
                return
            answer = BOMB if b"quests.loadquests" in request else FAULT
            self.send_response(200)
            self.send_header("Content-Type", "application/x-amf")
            self.send_header("Content-Length", str(len(answer)))
            self.end_headers()
            self.wfile.write(answer)
        finally:
            with lock:
                state["open"] -= 1


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
with open(os.path.join(out, "port"), "w") as f:
    f.write(str(server.server_address[1]))
if mode == "bomb":
    with open(os.path.join(out, "answer_bytes"), "w") as f:
        f.write(str(len(BOMB)))
threading.Timer(LIFE, server.shutdown).start()
server.serve_forever()
