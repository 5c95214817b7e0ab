#!/usr/bin/env python3
"""Writes the seed corpus of the TRV and drvhost fuzz targets (fuzz/<group>/corpus/<target>/)
from the real formats: golden job units of the tests, the sample models and job, and printer
replies laid out as the TRV printers send them. Run it again after a format changes; the seeds are kept in the tree."""
import pathlib
import shutil
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent
FUZZ = ROOT / "fuzz"
# drvhost's parsers; the other targets here are TRV's.
HOST_TARGETS = {"job_file", "image_file"}
GOLDEN = ROOT / "tests" / "Families" / "trv"


def be32(n):
    return struct.pack(">I", n)


def string(text):
    b = text.encode("utf-8")
    return be32(len(b)) + b


def name_list(names):
    return be32(len(names)) + b"".join(string(n) for n in names)


def reply(type_, number, command, payload=b""):
    return bytes([type_, number]) + struct.pack(">H", command) + payload


def hex_file(path):
    out = bytearray()
    for line in path.read_text().splitlines():
        out += bytes.fromhex(line[:48])
    return bytes(out)


# Replies of a printer with two faults, printing label ABC.
STATE = reply(5, 0, 4010, be32(3))
FAULTS = reply(5, 1, 4000, bytes([2]) + struct.pack(">H", 520) + bytes(13) + struct.pack(">H", 1)
               + struct.pack(">H", 9999) + bytes(13) + struct.pack(">H", 0))
NO_FAULTS = reply(5, 1, 4000, bytes([0]))
COUNTERS = reply(5, 2, 1028, be32(0) + be32(123456) + be32(42) + bytes(8))
SELECTED = reply(5, 3, 1015, string("\\[DefaultStore]\\Labels") + string("ABC.lbl") + string("") + string("ABC")
                 + bytes(13) + be32(2) + b"\x00\x41\x00\x42")

# The information replies, in the order the query sends its requests.
INFO = [
    (0, reply(5, 0, 3073, string("TRV Sample 32"))),
    (1, reply(5, 1, 10100, struct.pack(">H", 1500))),
    (2, reply(5, 2, 10078, bytes([80]))),
    (3, reply(5, 3, 10079, bytes([65]))),
    (4, reply(5, 4, 10080, bytes([1]))),
    (5, reply(5, 5, 1050, string("\\[DefaultStore]"))),
    (6, reply(5, 6, 5041, name_list(["Fixed", "TRV07"]))),
    (7, reply(5, 7, 11601, name_list(["Standard", "Caf\u00e9"]))),
    (8, reply(5, 8, 1003, name_list(["ABC.lbl", "XYZ.lbl"]))),
]


def info_seq(items):
    return b"".join(bytes([sel]) + struct.pack(">H", len(r)) + r for sel, r in items)


def answer(data, delay=0, size=200):
    """One answer of the printer in the protocol target's script: chunks of a control byte
    (delay code; 0x08 marks a chunk that continues the answer), a length byte and the bytes."""
    out = bytearray()
    for i in range(0, len(data), size):
        part = data[i:i + size]
        out += bytes([delay | (0x08 if i else 0), len(part)]) + part
    return bytes(out)


_written = set()


def write(target, name, data):
    d = FUZZ / ("host" if target in HOST_TARGETS else "trv") / "corpus" / target
    # A target's seeds are written afresh: the first write clears the folder.
    if target not in _written and d.exists():
        shutil.rmtree(d)
    _written.add(target)
    d.mkdir(parents=True, exist_ok=True)
    (d / name).write_bytes(data)


def main():
    write("status_reply", "full", STATE + FAULTS + COUNTERS + SELECTED)
    write("status_reply", "no-faults", STATE + NO_FAULTS + COUNTERS + SELECTED)
    write("status_reply", "general-responses", reply(9, 0, 4010, b"\x01") + reply(9, 1, 4000, b"\x01") + COUNTERS)

    write("info_reply", "all", info_seq(INFO))
    write("info_reply", "model-code", info_seq([(0, reply(5, 0, 3073, bytes([17])))]))
    write("info_reply", "not-supported", info_seq([(0, reply(9, 0, 3073, b"\x01")), (5, reply(9, 5, 1050, b"\x01"))]))

    label_unit = (GOLDEN / "print" / "golden" / "label_unit_sample_ABC.bin").read_bytes()
    image_unit = hex_file(GOLDEN / "shared" / "golden" / "image_unit_ABC.hex")
    for name, unit in [("label", label_unit), ("image", image_unit)]:
        n = struct.unpack("<I", unit[:4])[0]
        write("file_header", name, unit[4:4 + n])
    write("file_header", "utf8-name", b'<?xml version="1.0" encoding="UTF-8" ?><intercomm_file_header>'
          b'<storage_location>\\[DefaultStore]\\Labels</storage_location><file_name>Caf\xc3\xa9.lbl</file_name>'
          b'<content_type>1</content_type></intercomm_file_header>\x00')

    write("job_unit", "label", label_unit)
    write("job_unit", "label-empty", (GOLDEN / "shared" / "golden" / "label_unit_empty_ABC.bin").read_bytes())
    write("job_unit", "image", image_unit)
    write("job_unit", "preselect", hex_file(GOLDEN / "shared" / "golden" / "preselect.hex"))
    write("job_unit", "select", hex_file(GOLDEN / "shared" / "golden" / "select_ABC.hex"))

    # Protocol: the exchange byte, then the printer's answers, one per packet it gets.
    queries = b"".join(answer(r) for _, r in INFO)
    write("protocol_reply", "queries", bytes([0]) + queries)
    write("protocol_reply", "queries-slow-hangup", bytes([0x80]) + b"".join(answer(r, delay=4) for _, r in INFO))
    write("protocol_reply", "status", bytes([1]) + b"".join(answer(r) for r in (STATE, FAULTS, COUNTERS, SELECTED)))
    write("protocol_reply", "status-late", bytes([1]) + answer(STATE, delay=6) + answer(NO_FAULTS, delay=7))
    write("protocol_reply", "select", bytes([2]) + answer(reply(8, 0, 1009, b"\x00")))
    write("protocol_reply", "select-refused", bytes([2]) + answer(reply(9, 0, 1009, b"\x07")))
    write("protocol_reply", "preselect", bytes([3]) + answer(reply(8, 0, 1029, b"\x00")))
    write("protocol_reply", "label-after-chatter", bytes([0x44]) + answer(b"\x05\x07stale") + answer(reply(8, 0, 1023, b"\x00"), delay=4))
    # A printer that floods the first reply past the reply buffer (0x10: the chunk 200 times over).
    write("protocol_reply", "queries-flood", bytes([0]) + answer(reply(5, 0, 3073, string("TRV")))
          + bytes([0x18, 250]) + bytes(range(250)))
    write("protocol_reply", "setclock", bytes([5]) + answer(reply(7, 0, 3025, b"\x00")))

    for model in sorted((ROOT / "models").glob("*.ini")):
        write("model_file", model.stem, model.read_bytes())
    write("model_file", "fonts", b"[Printer]\r\nFamily=TRV\r\nStocks=R32\r\n[~Stock:R32]\r\nForm.X=100mm\r\n"
          b"Form.Y=4064\r\nResolution.X=200\r\nResolution.Y=200\r\nResolution.RasterName=1L32HQ0845\r\nDots.Y=32\r\n"
          b"[Font:A]\r\nFaceName=Seven\r\nFontSelect=A,7,1\r\n[Font:B]\r\nFaceName=Sixteen\r\nFontSelect=B,16,1\r\n")

    write("job_file", "sample", (ROOT / "examples" / "trv-label.json").read_bytes())
    write("job_file", "counters", b'{"family": "trv", "model": "m.ini", "pages": [{"draw": [{"kind": "text", '
          b'"x": 0, "y": 0, "font": "TRV07,7,1", "data": {"parts": ["A", {"counter": {"start": "AA", '
          b'"step": -1, "alphabet": "letters", "endValue": "ZZ"}}], "concatenate": true}}]}, {"pageType": 1}]}')

    write("image_file", "logo-p4", (ROOT / "examples" / "trv-logo.pbm").read_bytes())
    write("image_file", "ascii-p1", b"P1\n# a comment\n3 2\n1 0 0\n0 1 0\n")
    # A 1-bit BMP, 9 x 2, bottom-up, palette black and white.
    rows = bytes([0x80, 0x80, 0, 0, 0x7F, 0x00, 0, 0])
    bmp = (b"BM" + struct.pack("<IIII", 62 + len(rows), 0, 62, 40) + struct.pack("<iiHHIIiiII", 9, 2, 1, 1, 0, len(rows), 0, 0, 2, 0)
           + struct.pack("<II", 0x000000, 0xFFFFFF) + rows)
    write("image_file", "bmp", bmp)


if __name__ == "__main__":
    main()
