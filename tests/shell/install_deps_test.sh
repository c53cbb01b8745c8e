#!/usr/bin/env bash
# install-deps.sh on a machine where packages are missing, run by a normal
# user: with no sudo or a sudo that does not work it must print the one
# command to run as root and fail at once; with a working sudo it installs
# through it. The machine's package state is faked (every package missing),
# the user is real: as root the script runs as "nobody".
set -uo pipefail
tmp=$(mktemp -d)
chmod 755 "$tmp"
trap 'rm -rf "$tmp"' EXIT
# A copy the other user can read wherever the checkout is.
script="$tmp/install-deps.sh"
cp "$1/scripts/install-deps.sh" "$script"
chmod 755 "$script"
failures=0

as_user=()
if [ "$(id -u)" -eq 0 ]; then as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --); fi

make_bin() {  # make_bin DIR SUDO_KIND
  local bin="$1/bin"
  mkdir -p "$bin"
  for t in bash grep sed id tee cat true; do ln -s "$(type -P "$t")" "$bin/$t"; done
  printf '#!/bin/sh\necho "unknown ok not-installed"\n' >"$bin/dpkg-query"
  printf '#!/bin/sh\necho "apt-get $*" >>"%s/apt.log"\n' "$1" >"$bin/apt-get"
  case "$2" in
    none) ;;
    broken) printf '#!/bin/sh\necho "sudo: a password is required" >&2\nexit 1\n' >"$bin/sudo" ;;
    working)
      printf '#!/bin/sh\necho "sudo $*" >>"%s/sudo.log"\nwhile [ "${1#-}" != "$1" ]; do shift; done\nexec "$@"\n' \
        "$1" >"$bin/sudo"
      ;;
  esac
  chmod -R a+rx "$1"
  chmod a+w "$1"
}

check() {  # check NAME SUDO_KIND WANT_STATUS WANT_TEXT [FILE_WITH_TEXT]
  local name="$1" dir="$tmp/$1"
  mkdir -p "$dir"
  make_bin "$dir" "$2"
  local out status
  out=$("${as_user[@]}" env -i PATH="$dir/bin" HOME="$dir" bash "$script" </dev/null 2>&1)
  status=$?
  local where="$out"
  if [ -n "${5:-}" ]; then where=$(cat "$dir/$5" 2>/dev/null); fi
  if [ "$status" -ne "$3" ] || ! grep -qF -- "$4" <<<"$where"; then
    echo "FAIL $name: status $status (want $3), wanted '$4' in:"
    echo "$where"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
  if [ "$2" != working ] && [ -e "$dir/apt.log" ]; then
    echo "FAIL $name: apt-get ran without root"
    failures=$((failures + 1))
  fi
}

check no-sudo none 1 "apt-get update && apt-get install -y --no-install-recommends build-essential cmake"
check broken-sudo broken 1 "Run this as root"
check working-sudo working 0 "sudo apt-get install -y -qq --no-install-recommends build-essential" sudo.log

# What each README command gets: play.sh (--play) only the build and the
# game's libraries; everything else also what the tests and the package need.
lists() {  # lists ARGS WANTED... -- UNWANTED...
  local args="$1" dir="$tmp/lists${1:-all}" line word
  shift
  mkdir -p "$dir"
  make_bin "$dir" none
  line=$("${as_user[@]}" env -i PATH="$dir/bin" HOME="$dir" bash "$script" $args </dev/null 2>&1 | grep '^  apt-get')
  local want=1
  for word in "$@"; do
    if [ "$word" = -- ]; then
      want=0
      continue
    fi
    if grep -qw -- "$word" <<<"$line"; then found=1; else found=0; fi
    if [ "$found" != "$want" ]; then
      echo "FAIL install-deps.sh $args: $word $([ "$want" = 1 ] && echo missing from || echo wrongly in) '$line'"
      failures=$((failures + 1))
    fi
  done
}
before=$failures
lists "" libsdl2-dev libgtest-dev file lintian fonts-lato fonts-quicksand
lists --play build-essential libsdl2-dev libavcodec-dev nlohmann-json3-dev -- libgtest-dev libbenchmark-dev xvfb lintian
[ "$failures" -eq "$before" ] && echo "ok   package lists"

if [ "$failures" -ne 0 ]; then exit 1; fi
