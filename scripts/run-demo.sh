#!/usr/bin/env bash
# `make run`: the command on the demo drawing, as the host would start it.
#
# varulo-host plays the host: the drawing (samples/demo-utf8.txt, or the
# file given as the argument) becomes JWC_TEMP.TXT beside the built programs
# in build/release/bin/ for the run, and the folder is as it was afterwards.
# With an X display the real window starts there; without one varulo-batch
# runs on the same drawing and accepts the stored choices at once. Either
# way what the command wrote back is printed (a copy stays in
# build/release/demo/JWC_TEMP.TXT), and build/release/demo/demo.svg shows
# the drawing in grey with what the command drew in colour, and the exact
# offset at the distance chosen dashed over it (docs/ACCURACY.md).
#
# The demo's settings (samples/demo.dat: a few stored distances, slot 2
# selected) go beside a program only when it has no settings file yet, so
# that the choices a user saved there are kept.
set -euo pipefail
cd "$(dirname "$0")/.."

bin=build/release/bin
drawing=${1:-samples/demo-utf8.txt}
demo_settings=samples/demo.dat
out=build/release/demo
exchange=$out/JWC_TEMP.TXT
picture=$out/demo.svg

# `make run` has built everything; run on its own, the script builds first.
build() {
  [ -x "$bin/varulo-batch" ] && [ -x "$bin/varulo-host" ] && return
  bash scripts/install-deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release
}

give_settings() {
  local dat=$bin/$1.dat
  if [ -e "$dat" ]; then
    echo "Keeping the settings already in $dat."
  else
    cp "$demo_settings" "$dat"
    echo "Settings: $demo_settings copied to $dat."
  fi
}

has_display() {
  [ -n "${DISPLAY:-}" ] || return 1
  if command -v xdpyinfo >/dev/null; then xdpyinfo >/dev/null 2>&1; fi
}

# The host's run of one command; its report says what was drawn, or that
# the command closed without drawing.
run_host() {
  local status=0
  rm -f "$exchange" "$picture"
  "$bin/varulo-host" run "$drawing" --command "$(printf '%q' "$PWD/$bin/$1")" \
      --svg "$picture" --keep "$out" || status=$?
  [ $status -eq 0 ] || echo "varulo-host ended with exit status $status."
}

run_window() {
  if [ ! -x "$bin/varulo" ]; then
    echo "The window was not built ($bin/varulo is missing: is libfltk1.3-dev installed?)."
    run_batch
    return
  fi
  give_settings varulo
  echo "Starting $bin/varulo: pick a distance and press OK (Enter), or Cancel (Escape)."
  run_host varulo
  add_reference varulo
}

run_batch() {
  give_settings varulo-batch
  echo "Running $bin/varulo-batch, which accepts the stored choices at once."
  echo "(If it refuses, the selected slot in $bin/varulo-batch.dat holds 0:" \
       "delete that file to get the demo's settings again.)"
  run_host varulo-batch
  add_reference varulo-batch
}

# The distance of the run: the slot selected in the program's settings file
# (line 3) and the value stored in it (lines 4 to 23).
chosen_distance() {
  local dat=$bin/$1.dat slot
  [ -f "$dat" ] || return 1
  slot=$(sed -n 3p "$dat" | tr -d '\r')
  [[ "$slot" =~ ^([1-9]|1[0-9]|20)$ ]] || return 1
  sed -n "$((slot + 3))p" "$dat" | tr -d '\r'
}

# The picture again, with the exact offset at that distance drawn dashed.
add_reference() {
  local distance
  [ -f "$exchange" ] && [ -f "$picture" ] || return 0
  distance=$(chosen_distance "$1") || return 0
  "$bin/varulo-host" render "$drawing" "$exchange" --svg "$picture" --reference "$distance" \
    || echo "The exact offset could not be added to the picture."
}

# The exchange file keeps the encoding it was read in: UTF-8 with its mark,
# or code page 932.
show_exchange() {
  [ -f "$exchange" ] || return 0
  echo "--- $exchange ---"
  if [ "$(head -c 3 "$exchange" | od -An -tx1 | tr -d ' ')" = efbbbf ]; then
    tail -c +4 "$exchange" | tr -d '\r'
  else
    iconv -f CP932 -t UTF-8 "$exchange" | tr -d '\r'
  fi
  echo "---"
}

[ -f "$drawing" ] || { echo "No drawing $drawing: give the path of an exchange file." >&2; exit 2; }
build
mkdir -p "$out"
echo "Drawing: $drawing, placed as $bin/JWC_TEMP.TXT for the run."
if has_display; then
  run_window
else
  echo "No X display (DISPLAY is not set, or its server does not answer): the window cannot be shown."
  run_batch
fi
show_exchange
if [ -f "$picture" ]; then
  echo "Picture, before in grey, after in colour, the exact offset dashed: $PWD/$picture"
fi
