#!/usr/bin/env python3
"""Makes a music library tree of tagged files of all seven types the scanner reads (mp3, ogg,
wma, flac, aac, m4a, wav), for the folder scanner's tests and benchmarks.

    bench/library/make_library_tree.py <folder> [--albums 1000] [--songs 10] [--jobs 3]

Album a lies in "<folder>/Artist <a % 97>/Album <a> (<year>)" and holds --songs files of type
TYPES[a % 7], named "<track> - Title <track>.<ext>". Its songs carry the album title
"Album <a>", the year 1960 + a % 60, the genre "Rock" and their own track and title; the artist
is "Artist <a % 97>", except on every album with a % 11 == 5, whose songs each have an artist
of their own (from GUESTS, names far apart: an album of various artists). WAV files carry no tag, so
theirs come from the names. Each file is at least 30,000 bytes (the tag reader skips smaller
files).

MP3 files are written directly (an ID3v2.3 tag before CBR frames of zero payload); every other
type is encoded once by ffmpeg and then copied by one ffmpeg run per album with the songs'
metadata, so a tree of 100,000 files takes minutes, not hours. The tree is the same on every
run. Read it once (cat > /dev/null) before a warm-cache measurement.
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
from multiprocessing import Pool

TYPES = ["mp3", "ogg", "wma", "flac", "aac", "m4a", "wav"]
CODECS = {
    "ogg": ["-c:a", "libvorbis", "-q:a", "2"],
    "wma": ["-c:a", "wmav2", "-b:a", "96k"],
    "flac": ["-c:a", "flac", "-ar", "8000"],
    "aac": ["-c:a", "aac", "-b:a", "96k", "-f", "adts", "-write_id3v2", "1"],
    "m4a": ["-c:a", "aac", "-b:a", "96k"],
    "wav": ["-c:a", "pcm_s16le", "-ar", "8000"],
}
SECONDS = 4
GUESTS = ["Amber Lane", "Boris Kettle", "Cleo Marsh", "Dmitri Volk", "Esme Finch", "Farid Oyelaran",
          "Greta Holm", "Hugo Brandt", "Ines Duarte", "Jonah Pike", "Kiri Wendt", "Lola Ferreira"]


def album_songs(a, songs):
    """(folder parts, [(track, artist, title)], album title, year) of album a."""
    artist = "Artist %d" % (a % 97)
    year = 1960 + a % 60
    title = "Album %d" % a
    various = a % 11 == 5
    tracks = [(t, GUESTS[(a + t) % len(GUESTS)] if various else artist, "Title %d" % t) for t in range(1, songs + 1)]
    return ("Artist %d" % (a % 97), "%s (%d)" % (title, year)), tracks, title, year


def file_name(track, title, ext):
    return "%02d - %s.%s" % (track, title, ext)


def id3_frame(fid, value):
    data = b"\0" + value.encode("latin-1")
    return fid.encode() + struct.pack(">I", len(data)) + b"\0\0" + data


def mp3_body():
    header = 0xFFFB9000  # MPEG-1 Layer III, 128 kbit/s, 44.1 kHz
    length = 144 * 128000 // 44100
    frame = struct.pack(">I", header) + b"\0" * (length - 4)
    return frame * (40000 // length + 1)


def write_mp3(path, artist, album, title, track, year):
    body = b"".join([id3_frame("TIT2", title), id3_frame("TPE1", artist), id3_frame("TALB", album),
                     id3_frame("TRCK", str(track)), id3_frame("TYER", str(year)), id3_frame("TCON", "Rock")])
    size = len(body)
    synchsafe = bytes([(size >> 21) & 0x7F, (size >> 14) & 0x7F, (size >> 7) & 0x7F, size & 0x7F])
    with open(path, "wb") as out:
        out.write(b"ID3\3\0\0" + synchsafe + body)
        out.write(MP3_BODY)


MP3_BODY = mp3_body()


def make_sources(folder):
    sources = {}
    for ext, codec in CODECS.items():
        source = os.path.join(folder, "source." + ext)
        if not os.path.exists(source):
            # Noise does not compress, so every file stays above the reader's minimum size.
            subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                            "anoisesrc=d=%d:a=0.2:seed=7" % SECONDS, "-ac", "1"] + codec + [source], check=True)
        sources[ext] = source
    return sources


def make_album(job):
    root, a, songs, sources = job
    parts, tracks, album, year = album_songs(a, songs)
    folder = os.path.join(root, *parts)
    os.makedirs(folder, exist_ok=True)
    ext = TYPES[a % len(TYPES)]
    if ext == "mp3":
        for track, artist, title in tracks:
            write_mp3(os.path.join(folder, file_name(track, title, ext)), artist, album, title, track, year)
        return
    command = ["ffmpeg", "-v", "error", "-y", "-i", sources[ext]]
    for track, artist, title in tracks:
        meta = {"artist": artist, "album": album, "title": title, "track": str(track), "date": str(year),
                "genre": "Rock"}
        out = os.path.join(folder, file_name(track, title, ext))
        command += ["-map", "0", "-c", "copy", "-map_metadata", "-1"]
        for key, value in meta.items():
            command += ["-metadata", "%s=%s" % (key, value)]
        if ext == "wma":
            command += ["-metadata", "WM/Year=%d" % year]
        if ext == "aac":
            command += ["-f", "adts", "-write_id3v2", "1"]
        command.append(out)
    subprocess.run(command, check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--albums", type=int, default=1000)
    parser.add_argument("--songs", type=int, default=10)
    parser.add_argument("--jobs", type=int, default=3)
    args = parser.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        sources = make_sources(scratch)
        jobs = [(args.folder, a, args.songs, sources) for a in range(args.albums)]
        with Pool(args.jobs) as pool:
            for _ in pool.imap_unordered(make_album, jobs, chunksize=8):
                pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
