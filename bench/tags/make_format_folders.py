#!/usr/bin/env python3
"""Makes one folder per audio type (flac, ogg, m4a, wma, wav, aac, ac3-in-aac) of tagged files
for measuring tag reading (zv-tagdump --bench).

    bench/tags/make_format_folders.py <folder> [--count 200] [--seconds 180]

Each type is encoded once by ffmpeg (a tone with artist, title, album, track, date and genre)
and then given <count> names as hard links, so the folders cost the disk one file per type.
Read them once (cat > /dev/null) so they sit in the page cache, then run for each folder
    build/<dir>/tests/tools/zv-tagdump/zv-tagdump --bench <folder>/<type>
"""
import argparse
import os
import subprocess

TYPES = {
    "flac": ("flac", ["-c:a", "flac"]),
    "ogg": ("ogg", ["-c:a", "libvorbis", "-q:a", "4"]),
    "m4a": ("m4a", ["-c:a", "aac", "-b:a", "160k", "-movflags", "+faststart"]),
    "m4a-moov-at-end": ("m4a", ["-c:a", "aac", "-b:a", "160k"]),
    "wma": ("wma", ["-c:a", "wmav2", "-b:a", "128k"]),
    "wav": ("wav", ["-c:a", "pcm_s16le"]),
    "aac": ("aac", ["-c:a", "aac", "-b:a", "128k", "-f", "adts"]),
    "ac3": ("aac", ["-c:a", "ac3", "-b:a", "192k", "-f", "ac3"]),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--count", type=int, default=200)
    parser.add_argument("--seconds", type=int, default=180)
    args = parser.parse_args()
    for name, (ext, codec) in TYPES.items():
        folder = os.path.join(args.folder, name)
        os.makedirs(folder, exist_ok=True)
        source = os.path.join(folder, "source." + ext)
        meta = []
        for key, value in (("artist", "Bench Artist"), ("title", "Bench Title"), ("album", "Bench Album"),
                           ("track", "3"), ("date", "2001"), ("genre", "Rock")):
            meta += ["-metadata", "%s=%s" % (key, value)]
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                        "sine=frequency=440:sample_rate=44100:duration=%d" % args.seconds, "-ac", "2"]
                       + codec + meta + [source], check=True)
        for i in range(args.count):
            link = os.path.join(folder, "%03d - Bench Title.%s" % (i, ext))
            if not os.path.exists(link):
                os.link(source, link)
        os.remove(source)


if __name__ == "__main__":
    main()
