#!/usr/bin/env python3
"""Makes a folder of tagged MP3 files for measuring tag reading (zv-tagdump --bench).

    bench/tags/make_mp3_folder.py <folder> [--count 2000] [--megabytes 3] [--flat]

Each file is a few MB of real MPEG-1 Layer III frame headers (CBR or VBR with a Xing header,
44.1 or 48 kHz), an ID3v2 tag (versions 2.3 and 2.4, Latin-1, UTF-16 and UTF-8 texts, half of
them with a 40 KB cover picture frame and padding), and at the end an ID3v1 record, some with
a Lyrics3 block or an APE tag. The frame payloads are zero bytes: tag readers never look at
them. The files go into "Artist NN/Album NNN" sub-folders, or with --flat all into the folder.
Then read the folder once (cat > /dev/null) so it sits in the page cache, and run
    build/<dir>/tests/tools/zv-tagdump/zv-tagdump --bench <folder>
"""
import argparse
import os
import random
import struct


def synchsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def frame(version, fid, data):
    size = synchsafe(len(data)) if version == 4 else struct.pack(">I", len(data))
    return fid.encode() + size + b"\0\0" + data


def text(version, value, encoding):
    if encoding == 0:
        return b"\0" + value.encode("cp1252", "replace")
    if encoding == 1:
        return b"\1" + value.encode("utf-16")  # with byte-order mark
    return b"\3" + value.encode("utf-8") if version == 4 else b"\1" + value.encode("utf-16")


def id3v2(i, rng):
    version = 3 if i % 2 else 4
    encoding = i % 3
    artist = "Artist %d%s" % (i % 97, " Ünïcödé" if encoding else "")
    album = "Album %d" % (i % 211)
    title = "Song title number %d" % i
    body = b"".join([
        frame(version, "TIT2", text(version, title, encoding)),
        frame(version, "TPE1", text(version, artist, encoding)),
        frame(version, "TALB", text(version, album, encoding)),
        frame(version, "TRCK", text(version, "%d/12" % (i % 12 + 1), 0)),
        frame(version, "TYER" if version == 3 else "TDRC", text(version, str(1960 + i % 60), 0)),
        frame(version, "TCON", text(version, "(%d)" % (i % 126) if i % 4 else "Rock", 0)),
        frame(version, "COMM", b"\0eng\0" + b"Comment %d" % i),
        frame(version, "TENC", text(version, "LAME 3.100", 0)),
    ])
    if i % 2 == 0:
        body += frame(version, "APIC", b"\0image/jpeg\0\3\0" + bytes(rng.getrandbits(8) for _ in range(64)) * 640)
    body += b"\0" * rng.choice([0, 512, 2048, 4096])  # padding
    return b"ID3" + bytes([version, 0, 0]) + synchsafe(len(body)) + body


def audio(i, megabytes):
    header = 0xFFFB9000 if i % 3 else 0xFFFBA400  # 128 kbit/s 44.1 kHz, or 160 kbit/s 48 kHz
    b2 = (header >> 8) & 0xFF
    bitrate = {0x90: 128, 0xA4: 160}[b2]
    rate = 48000 if (b2 >> 2) & 3 == 1 else 44100
    length = 144 * bitrate * 1000 // rate
    one = struct.pack(">I", header) + b"\0" * (length - 4)
    count = max(1, int(megabytes * 1024 * 1024) // length)
    first = bytearray(one)
    if i % 5 == 0:  # VBR: a Xing header in the first frame
        first[36:52] = b"Xing" + struct.pack(">III", 3, count, count * length)
    return bytes(first) + one * (count - 1)


def tail(i):
    def field(s, n):
        return s.encode("latin-1")[:n].ljust(n, b"\0")
    record = b"TAG" + field("Song title number %d" % i, 30) + field("Artist %d" % (i % 97), 30) + \
        field("Album %d" % (i % 211), 30) + field(str(1960 + i % 60), 4) + field("", 28) + \
        bytes([0, i % 12 + 1, i % 126])
    extra = b""
    if i % 7 == 0:
        block = b"LYRICSBEGIN" + b"IND00002" + b"10" + b"LYR00011" + b"la la la la"
        extra = block + b"%06d" % len(block) + b"LYRICS200"
    elif i % 7 == 1:
        items = struct.pack("<II", 5, 0) + b"Title\0" + b"x%04d" % (i % 10000)
        extra = items + b"APETAGEX" + struct.pack("<IIII", 2000, len(items) + 32, 1, 0) + b"\0" * 8
    return extra + record


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--count", type=int, default=2000)
    parser.add_argument("--megabytes", type=float, default=3)
    parser.add_argument("--flat", action="store_true")
    args = parser.parse_args()
    rng = random.Random(2026)
    bodies = {}
    for i in range(args.count):
        sub = args.folder if args.flat else os.path.join(args.folder, "Artist %02d" % (i % 40), "Album %03d" % (i % 160))
        os.makedirs(sub, exist_ok=True)
        key = (i % 3, i % 5 == 0)
        if key not in bodies:
            bodies[key] = audio(i, args.megabytes)
        with open(os.path.join(sub, "%02d - Song %d.mp3" % (i % 12 + 1, i)), "wb") as out:
            out.write(id3v2(i, rng))
            out.write(bodies[key])
            out.write(tail(i))


if __name__ == "__main__":
    main()
