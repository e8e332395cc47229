#!/usr/bin/env bash
# relmo-splash under Xvfb. The program looks for its libraries in ../lib beside
# its folder first. Its twin reads its image from IMAGE: with no file there the
# window is empty and full screen; with a file it shows the image at its own
# size. Other keys leave the window open and are logged, Space ends the
# program with status 0. Leaves a screenshot in the output folder.
set -euo pipefail
prog="$1"; twin="$2"; image="$3"; out="$4"
mkdir -p "$out"
work="$(mktemp -d)"; trap 'rm -rf "$work" "$(dirname "$image")"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# 1. The run path keeps $ORIGIN, so libraries shipped beside it are found.
runpath="$(readelf -d "$prog" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p; s/.*(RPATH).*\[\(.*\)\]/\1/p')"
case ":$runpath:" in
  *':$ORIGIN/../lib:'*) ;;
  *) fail "run path is [$runpath], not \$ORIGIN/../lib first" ;;
esac

# 2. A 64x48 solid red PNG, for the run with an image.
python3 - "$work/red.png" <<'PY'
import struct, sys, zlib
w, h = 64, 48
raw = b"".join(b"\x00" + b"\xff\x00\x00" * w for _ in range(h))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) \
    + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY

cat > "$work/session.sh" <<'INNER'
set -euo pipefail
prog="$1"; work="$2"; out="$3"; expect="$4"; shot="$5"
"$prog" > "$work/log" 2>&1 &
pid=$!
win=""
for _ in $(seq 1 100); do
  win="$(xdotool search --pid "$pid" --onlyvisible 2>/dev/null | head -n 1 || true)"
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "FAIL: no window" >&2; kill "$pid"; exit 1; }
# Full screen: the window covers the whole 1280x800 screen.
for _ in $(seq 1 50); do
  geo="$(xwininfo -id "$win" | awk '/Width:/{w=$2}/Height:/{h=$2}END{print w"x"h}')"
  [ "$geo" = "1280x800" ] && break
  sleep 0.1
done
[ "$geo" = "1280x800" ] || { echo "FAIL: window is $geo, not full screen" >&2; kill "$pid"; exit 1; }
sleep 0.3
if command -v /usr/bin/import > /dev/null; then
  /usr/bin/import -window root "$out/$shot"
  # The label shows the image at its own size, left-aligned and centred
  # vertically; without an image the window is empty.
  px="$(/usr/bin/convert "$out/$shot" -format '%[fx:int(255*p{5,400}.r)],%[fx:int(255*p{5,400}.g)],%[fx:int(255*p{5,400}.b)]' info:)"
  if [ "$expect" = red ]; then
    [ "$px" = "255,0,0" ] || { echo "FAIL: pixel at the left edge, mid-height, is $px, not the image's red" >&2; kill "$pid"; exit 1; }
  else
    [ "$px" != "255,0,0" ] || { echo "FAIL: an image is shown although there is none" >&2; kill "$pid"; exit 1; }
  fi
fi
# Other keys leave it open. Keys go through the X test extension to the
# window under the pointer (there is no window manager to give focus).
xdotool mousemove 640 400
xdotool key Escape Return
sleep 0.5
kill -0 "$pid" 2> /dev/null || { echo "FAIL: Escape/Enter closed the window" >&2; exit 1; }
# Space ends it with status 0.
xdotool key space
status=0
for _ in $(seq 1 100); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2> /dev/null; then echo "FAIL: Space did not end the program" >&2; kill "$pid"; exit 1; fi
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status" >&2; exit 1; }
grep -qx '16777216' "$work/log" || { echo "FAIL: Escape's key code not logged" >&2; cat "$work/log" >&2; exit 1; }
grep -qx '16777220' "$work/log" || { echo "FAIL: Enter's key code not logged" >&2; cat "$work/log" >&2; exit 1; }
grep -qx '32' "$work/log" || { echo "FAIL: Space's key code not logged" >&2; cat "$work/log" >&2; exit 1; }
INNER

# 3. No image: an empty full-screen window that Space still closes.
rm -rf "$(dirname "$image")"
xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/session.sh" "$twin" "$work" "$out" empty splash-empty.png
# 4. With the image.
mkdir -p "$(dirname "$image")"
cp "$work/red.png" "$image"
xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/session.sh" "$twin" "$work" "$out" red splash.png
