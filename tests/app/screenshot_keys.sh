#!/usr/bin/env bash
# Screenshots as a player takes them, in a window under Xvfb: F12 and the lobby's camera
# button each save a PNG of their own into the album of the pictures folder that
# GASPOL_PICTURES_DIR names (scripts/screenshot_keys.txt).
#   screenshot_keys.sh GASPOL SCRIPTS_DIR WORK_DIR
set -euo pipefail
gaspol="$1" scripts="$2" work="$3"
export GASPOL_CREDENTIALS=file
rm -rf "$work"
mkdir -p "$work"
cd "$work"
export GASPOL_PICTURES_DIR="$work/pictures"
LIBGL_ALWAYS_SOFTWARE=1 "${XVFB_RUN:-xvfb-run}" -a -s "-screen 0 1280x720x24" \
  "$gaspol" --profile-dir "$work/profile" --script "$scripts/screenshot_keys.txt"
shopt -s nullglob
shots=("$GASPOL_PICTURES_DIR"/AlbumName/ScreenshotName-*.png)
if [ "${#shots[@]}" -ne 2 ]; then
  echo "expected 2 screenshots in $GASPOL_PICTURES_DIR/AlbumName, found ${#shots[@]}" >&2
  exit 1
fi
# Each is a PNG of the window with a picture in it, not an empty frame: its pixels take many
# values (a black frame has one colour).
python3 - "${shots[@]}" <<'CHECK'
import struct, sys, zlib
for path in sys.argv[1:]:
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"not a PNG: {path}")
    width, height = struct.unpack(">II", data[16:24])
    chunks, at = b"", 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"IDAT":
            chunks += data[at + 8:at + 8 + length]
        at += 12 + length
    values = len(set(zlib.decompress(chunks)))
    if (width, height) != (1280, 720) or values < 32:
        sys.exit(f"not a picture of the lobby: {path} is {width}x{height} with {values} byte values")
CHECK
saved=$(grep -c "TakeAndSaveScreenshot" screenshot_keys.log || true)
if [ "$saved" -ne 2 ]; then
  echo "expected TakeAndSaveScreenshot twice in the log, found $saved" >&2
  exit 1
fi
echo "screenshots: ${shots[*]}"
