#!/usr/bin/env python3
"""Writes the seeds of the raw_route fuzz target (fuzz/thp/corpus/raw_route/) from the replies a
THP printer sends (as printer-emulator --family THP answers): status replies, settings replies for
the fifteen ids, stale replies before a request, late, partial, flooding and closing printers.
The input format is described at the top of raw_route.cpp. Run it again after that changes."""
import pathlib
import shutil
import struct

DIR = pathlib.Path(__file__).resolve().parent / "corpus" / "raw_route"

SOH, STX, ETX, ETB = b"\x01", b"\x02", b"\x03", b"\x17"
# The delay codes of raw_route.cpp (kDelays); 31 takes a Word.
DELAYS = [0, 1, 9, 10, 11, 50, 100, 250, 500, 1000, 1500, 2000, 3000, 4000, 4980, 4989, 4990, 4991, 4999,
          5000, 5001, 5009, 5010, 5011, 6000, 10000, 20000, 29990, 30000, 30010, 60000]
# id: value, minimum, maximum, scale, in the module's table order.
SETTINGS = [(25, 100, 50, 1000, 1), (235, 3, 0, 4, 1), (60, 50, 0, 192, 1), (121, 100, 71, 129, 1),
            (83, 70, 0, 95, 1), (94, 0, -200, 1000, 1), (229, 32, 1, 32, 1), (228, 1, 1, 100, 1),
            (58, 0, -1535, 1535, 1), (93, 70, 0, 1000, 1), (245, 0, -58, 58, 1), (119, 100, 0, 10000, 1),
            (86, 21, 10, 50, 1), (85, 23, 20, 50, 1), (95, 100, 80, 120, 1)]


def status(number, text=b"Ready"):
    return SOH + b"RequestStatus=" + str(number).encode() + b"," + STX + text + ETX + ETB


def setting(id_, value, minimum, maximum, scale, shown=None):
    fields = [shown if shown is not None else id_, value, 0, scale, minimum, maximum]
    return SOH + b"SettingsById=" + b",".join(str(f).encode() for f in fields) + ETB


def control(kind, delay=0):
    if delay in DELAYS:
        return bytes([DELAYS.index(delay) << 3 | kind])
    return bytes([31 << 3 | kind]) + struct.pack(">H", delay)


def piece(data, delay=0):
    if len(data) < 256:
        return control(1, delay) + bytes([len(data)]) + data
    return control(7, delay) + struct.pack(">H", len(data)) + data


END = b"\x00"


def answer(*items):
    return b"".join(items) + END


def mode(op, timeout=None):
    return bytes([op | (4 if timeout is not None else 0)]) + (struct.pack(">H", timeout) if timeout is not None else b"")


def all_settings(first=0):
    return b"".join(answer(piece(setting(*s))) for s in SETTINGS[first:])


SEEDS = {
    "status-reply": mode(0) + answer() + answer(piece(status(4010))),
    "status-at-4999": mode(0) + answer() + answer(piece(status(4002), 4999)),
    "status-at-5001": mode(0) + answer() + answer(piece(status(4002), 5001)),
    "stale-before-status": mode(0) + answer(piece(status(4001, b"stale reply"))) + answer(piece(status(4006))),
    "bytes-after-etb": mode(0) + answer() + answer(piece(status(4002, b"first") + status(4009, b"second"))),
    "status-pieces": mode(0) + answer() + answer(control(3, 100) + b"\x00"),
    "status-short-reply": mode(0) + answer() + answer(piece(SOH + b"RequestStatus=4010" + ETB)),
    "status-no-etb": mode(0) + answer() + answer(piece(status(4010)[:-1])),
    "status-flood": mode(0) + answer() + answer(control(4) + b"\xee" + struct.pack(">H", 4500)),
    "status-close": mode(0) + answer() + answer(piece(status(4010)[:10]), control(5, 1000)),
    "status-cancel": mode(0) + answer() + answer(control(6, 1200)),
    "job-unit-status": mode(3) + answer(piece(status(4002))) + answer(piece(status(4010), 250)),
    "settings-reply": mode(1) + answer() + all_settings(),
    "settings-silent": mode(1),
    "settings-other-id": mode(1) + answer() + answer(piece(setting(*SETTINGS[0], shown=26))) + all_settings(1),
    "stale-before-settings": mode(1) + answer(piece(setting(*SETTINGS[3]))) + all_settings(),
    "settings-late-and-partial": mode(1, 7000) + answer() + answer(piece(setting(*SETTINGS[0]), 4990))
    + answer(piece(setting(*SETTINGS[1])[:20])) + all_settings(2),
    "status-then-settings": mode(2) + answer() + answer(piece(status(4010) + b"\r\n")) + all_settings(),
}


def main():
    if DIR.exists():
        shutil.rmtree(DIR)
    DIR.mkdir(parents=True)
    for name, data in SEEDS.items():
        (DIR / name).write_bytes(data)


if __name__ == "__main__":
    main()
