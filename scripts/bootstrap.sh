#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Zorvane needs.
# Idempotent: packages already present are not downloaded again.
set -euo pipefail

packages=(
  # toolchain and test frameworks
  g++ cmake ninja-build ccache pkg-config lld
  # the checked builds of scripts/test.sh: clang and its sanitizer runtimes (libclang_rt.asan and
  # the others, libFuzzer)
  clang-14 libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # Qt, storage, web, XML (QtWebEngine: the studio's web pages, a module loaded on first use)
  qt6-base-dev libsqlite3-dev libcurl4-openssl-dev libpugixml-dev libcpp-httplib-dev
  qt6-webengine-dev
  # pictures, deflate, fingerprints
  libjpeg62-turbo-dev zlib1g-dev libofa0-dev
  # libjpeg-turbo's own decoder, the peer the thumbnail benchmark is measured against
  libjpeg-turbo-progs
  # TIFF and the other picture formats Qt reads through plug-ins
  qt6-image-formats-plugins
  # the font of the text-metric tests (DejaVu Sans)
  fonts-dejavu-core
  # audio: decoding, tempo, output
  libavformat-dev libavcodec-dev libavutil-dev libswresample-dev libvorbis-dev
  libsoundtouch-dev portaudio19-dev libasound2-dev libjack-jackd2-dev
  # tools that make the tests' audio fixtures and check the writers' output
  ffmpeg flac vorbis-tools lame
  # a second reader of the tags the writers write
  python3-mutagen
  # the TagLib walker the scan benchmarks are measured against
  libtag1-dev
  # headless GUI runs, and the mouse of the end-to-end window tests
  xvfb xauth xdotool
  # another program's window for the global hotkeys' window run (xmessage)
  x11-utils
  # a tray host for the tray companion's window tests
  trayer
  # a window manager: a new user's theater run as a desktop gives it focus, frames and Alt+F4
  openbox
  # checks the menu entries an installation leaves (desktop-file-validate)
  desktop-file-utils
  # the global hotkeys: key grabs through xcb, X key symbols
  libxcb1-dev x11proto-dev
  # the MIME database the tests' own desktop is compiled from (tests/support)
  shared-mime-info
  # a private session bus and its accessibility bus: what the built program shows, read from outside
  dbus-daemon dbus-bin at-spi2-core
  # the desktop's media player control, as a user drives the theater's player from outside
  playerctl
  # a mocked login manager on a private system bus: the machine's sleep and waking
  python3-dbusmock
)

# One query for the whole list: asked one package at a time, dpkg read its database fifty times,
# 13 s of a CI run on a machine where everything was installed already.
declare -A installed=()
while read -r name state; do
  [[ $state == ii ]] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [[ -n ${installed[$p]:-} ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
