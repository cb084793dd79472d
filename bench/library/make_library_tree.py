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

MP3 files are written directly (an ID3v2.3 tag before CBR frames of zero payload), AAC files
the same way (the tag before ADTS frames). Every other type is encoded once by ffmpeg into an
untagged template, and each song is that template with its tags written by mutagen (Debian's
python3-mutagen), so no encoder runs per song: 100,000 files take a few minutes. The tree is
the same on every run. Read it once (cat > /dev/null) before a warm-cache measurement.
"""
import argparse
import io
import os
import struct
import subprocess
import sys
import tempfile
from multiprocessing import Pool

try:
    from mutagen.asf import ASF
    from mutagen.flac import FLAC
    from mutagen.mp4 import MP4
    from mutagen.oggvorbis import OggVorbis
except ImportError:
    # Debian's mutagen belongs to the system interpreter; a python3 of the user's own that
    # comes first in PATH may lack it.
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

TYPES = ["mp3", "ogg", "wma", "flac", "aac", "m4a", "wav"]
CODECS = {
    "ogg": ["-c:a", "libvorbis", "-q:a", "2"],
    "wma": ["-c:a", "wmav2", "-b:a", "96k"],
    "flac": ["-c:a", "flac", "-ar", "8000"],
    "aac": ["-c:a", "aac", "-b:a", "96k", "-f", "adts"],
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


def id3_tag(artist, album, title, track, year):
    body = b"".join([id3_frame("TIT2", title), id3_frame("TPE1", artist), id3_frame("TALB", album),
                     id3_frame("TRCK", str(track)), id3_frame("TYER", str(year)), id3_frame("TCON", "Rock")])
    size = len(body)
    synchsafe = bytes([(size >> 21) & 0x7F, (size >> 14) & 0x7F, (size >> 7) & 0x7F, size & 0x7F])
    return b"ID3\3\0\0" + synchsafe + body


def tagged(ext, template, artist, album, title, track, year):
    """The bytes of one song: the template with the song's tags."""
    if ext == "mp3":
        return id3_tag(artist, album, title, track, year) + MP3_BODY
    if ext == "aac":
        return id3_tag(artist, album, title, track, year) + template
    if ext == "wav":
        return template
    data = io.BytesIO(template)
    if ext == "m4a":
        song = MP4(data)
        if song.tags is None:
            song.add_tags()
        song.tags.update({"\xa9ART": [artist], "\xa9alb": [album], "\xa9nam": [title], "trkn": [(track, 0)],
                          "\xa9day": [str(year)], "\xa9gen": ["Rock"]})
    elif ext == "wma":
        song = ASF(data)
        song.tags.update({"Author": [artist], "WM/AlbumTitle": [album], "Title": [title],
                          "WM/TrackNumber": [str(track)], "WM/Year": [str(year)], "WM/Genre": ["Rock"]})
    else:
        song = (OggVorbis if ext == "ogg" else FLAC)(data)
        if song.tags is None:
            song.add_tags()
        song.tags.update({"ARTIST": artist, "ALBUM": album, "TITLE": title, "TRACKNUMBER": str(track),
                          "DATE": str(year), "GENRE": "Rock"})
    data.seek(0)
    song.save(data)
    return data.getvalue()


MP3_BODY = mp3_body()


def make_templates(folder):
    """The untagged bytes of each type but MP3."""
    templates = {}
    for ext, codec in CODECS.items():
        source = os.path.join(folder, "source." + ext)
        # Noise does not compress, so every file stays above the reader's minimum size.
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                        "anoisesrc=d=%d:a=0.2:seed=7" % SECONDS, "-ac", "1", "-map_metadata", "-1",
                        "-fflags", "+bitexact"] + codec + [source], check=True)
        with open(source, "rb") as data:
            templates[ext] = data.read()
    return templates


def make_album(job):
    root, a, songs = job
    parts, tracks, album, year = album_songs(a, songs)
    folder = os.path.join(root, *parts)
    os.makedirs(folder, exist_ok=True)
    ext = TYPES[a % len(TYPES)]
    for track, artist, title in tracks:
        with open(os.path.join(folder, file_name(track, title, ext)), "wb") as out:
            out.write(tagged(ext, TEMPLATES.get(ext, b""), artist, album, title, track, year))


TEMPLATES = {}


def init_worker(templates):
    TEMPLATES.update(templates)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--albums", type=int, default=1000)
    parser.add_argument("--songs", type=int, default=10)
    parser.add_argument("--jobs", type=int, default=3)
    args = parser.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        templates = make_templates(scratch)
    jobs = [(args.folder, a, args.songs) for a in range(args.albums)]
    with Pool(args.jobs, initializer=init_worker, initargs=(templates,)) as pool:
        for _ in pool.imap_unordered(make_album, jobs, chunksize=8):
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
