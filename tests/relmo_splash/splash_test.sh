#!/usr/bin/env bash
# relmo-splash under Xvfb: a missing image is refused with a message; a real
# image fills a full-screen window, other keys leave it open, Space ends the
# program with status 0. Leaves a screenshot in the output folder.
set -euo pipefail
prog="$1"; out="$2"
mkdir -p "$out"
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# 1. Missing image: clear message, non-zero status, no window needed.
if QT_QPA_PLATFORM=offscreen "$prog" "$work/missing.png" 2> "$work/err"; then
  fail "a missing image must end with a non-zero status"
fi
grep -q "cannot show $work/missing.png" "$work/err" || fail "no message for a missing image: $(cat "$work/err")"
printf 'not an image' > "$work/bad.png"
if QT_QPA_PLATFORM=offscreen "$prog" "$work/bad.png" 2>/dev/null; then
  fail "an unreadable image must end with a non-zero status"
fi

# 2. A 64x48 solid red image (plain PPM needs no tool to make).
{ echo P3; echo 64 48; echo 255; for _ in $(seq 1 $((64 * 48))); do echo 255 0 0; done; } > "$work/splash.ppm"

cat > "$work/session.sh" <<'INNER'
set -euo pipefail
prog="$1"; work="$2"; out="$3"
"$prog" "$work/splash.ppm" > "$work/log" 2>&1 &
pid=$!
win=""
for _ in $(seq 1 100); do
  win="$(xdotool search --pid "$pid" --onlyvisible 2>/dev/null | head -n 1 || true)"
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "FAIL: no window" >&2; kill "$pid"; exit 1; }
# Full screen: the window covers the whole 1280x800 screen. The label shows the
# image at its own size, left-aligned and centred vertically.
for _ in $(seq 1 50); do
  geo="$(xwininfo -id "$win" | awk '/Width:/{w=$2}/Height:/{h=$2}END{print w"x"h}')"
  [ "$geo" = "1280x800" ] && break
  sleep 0.1
done
[ "$geo" = "1280x800" ] || { echo "FAIL: window is $geo, not full screen" >&2; kill "$pid"; exit 1; }
sleep 0.3
if command -v /usr/bin/import > /dev/null; then
  /usr/bin/import -window root "$out/splash.png"
  px="$(/usr/bin/convert "$out/splash.png" -format '%[fx:int(255*p{5,400}.r)],%[fx:int(255*p{5,400}.g)],%[fx:int(255*p{5,400}.b)]' info:)"
  [ "$px" = "255,0,0" ] || { echo "FAIL: pixel at the left edge, mid-height, is $px, not the image's red" >&2; kill "$pid"; exit 1; }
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
grep -qx '32' "$work/log" || { echo "FAIL: Space's key code not logged" >&2; cat "$work/log" >&2; exit 1; }
INNER
xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/session.sh" "$prog" "$work" "$out"
