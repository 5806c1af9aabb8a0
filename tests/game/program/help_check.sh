#!/usr/bin/env bash
# Asks the game for its switches, as "--help" and as "-h", with no display at all: each time
# it must print them on standard output, nothing on the error output, and end with status 0
# without starting (no window asked for, no per-user folder made).
#
#   help_check.sh <path to brellum-zint>
# Exit 0: it does; 1: it does not (its output is printed).
set -u

program=$(realpath "${1:?usage: help_check.sh <brellum-zint>}")
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

fail() {
  echo "FAIL ($switch): $*"
  echo "--- standard output (status $status) ---"
  cat "$data/out"
  echo "--- error output ---"
  cat "$data/err"
  exit 1
}

for switch in --help -h; do
  rm -rf "$data/home" && mkdir -p "$data/home"
  status=0
  (cd "$data/home" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME="$data/home" \
    XDG_DATA_HOME="$data/home/share" XDG_RUNTIME_DIR="$data/home" timeout 20 "$program" "$switch" \
    >"$data/out" 2>"$data/err") || status=$?
  [[ $status -eq 0 ]] || fail "it ended with status $status"
  [[ ! -s "$data/err" ]] || fail "it wrote on the error output"
  head -n 1 "$data/out" | grep -q "^Usage: brellum-zint " || fail "the first line is not the usage"
  for listed in "--help" "--multiple" "-wd=" "options=" "-anon 0|1|2"; do
    grep -qF -- "$listed" "$data/out" || fail "\"$listed\" is not listed"
  done
  [[ -z "$(ls -A "$data/home")" ]] || fail "it made files: $(cd "$data/home" && find . -mindepth 1 | head -5)"
  echo "$switch: status 0, $(grep -c . "$data/out") lines of switches"
done
exit 0
