#!/usr/bin/env bash
# The README's quick start on a brand-new machine: a Debian 12 root made with
# debootstrap --variant=minbase, a clone of this checkout's HEAD in it, and
# the README's two commands run as written:
#   1. as a user without sudo: ./scripts/play.sh must stop at once, print the
#      one apt-get line to run as root, and exit 1 (so must ./scripts/test.sh);
#   2. as root: ./scripts/play.sh (the game runs 120 frames on SDL's offscreen
#      and dummy drivers, the arguments going to the game) and then
#      ./scripts/test.sh, which must pass every test;
#   3. the Debian package cpack makes there installs into the root with apt,
#      and the installed game starts for the user.
# Run as root (debootstrap, chroot, bind mounts). Needs debootstrap.
#
#   fresh-root-check.sh [--without PACKAGE]... [--keep] [--no-cache]
#     --without PACKAGE   take PACKAGE out of the clone's install-deps.sh: the
#                         check must then fail (shows that it catches a
#                         missing package)
#     --keep              leave the root in place (its path is printed)
#     --no-cache          make the base root and download every package anew
#
# Cached in $QS_FRESH_ROOT_CACHE (default /var/cache/quillsong/fresh-root):
# the debootstrap root as a tarball, keyed by the hash of the archive's
# bookworm release file (which fixes every package version in it), and the
# downloaded .deb files, which apt takes again only for the very version it
# wants. Neither has anything installed beyond minbase: every package the
# scripts need is still installed by them.
set -euo pipefail
root_src="$(cd "$(dirname "$0")/.." && pwd)"
without=()
keep=0
use_cache=1
while [ $# -gt 0 ]; do
  case "$1" in
    --without)
      without+=("$2")
      shift
      ;;
    --keep) keep=1 ;;
    --no-cache) use_cache=0 ;;
    *)
      echo "usage: $0 [--without PACKAGE]... [--keep] [--no-cache]" >&2
      exit 2
      ;;
  esac
  shift
done
[ "$(id -u)" -eq 0 ] || {
  echo "fresh-root-check: needs root (debootstrap, chroot, mounts)" >&2
  exit 2
}
command -v debootstrap >/dev/null || {
  echo "fresh-root-check: debootstrap is missing (apt-get install debootstrap)" >&2
  exit 2
}

mirror=http://deb.debian.org/debian
suite=bookworm
cache="${QS_FRESH_ROOT_CACHE:-/var/cache/quillsong/fresh-root}"
started=$(date +%s)
step() { echo "== fresh-root [$(($(date +%s) - started)) s] $*"; }

dir=$(mktemp -d "${TMPDIR:-/var/tmp}/quillsong-fresh-root.XXXXXX")
# A mktemp folder is 0700: a user inside could not even load libc.
chmod 0755 "$dir"
mounts=()
cleanup() {
  local m
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount -l "${mounts[i]}" 2>/dev/null || true; done
  if [ "$keep" = 1 ]; then
    echo "fresh-root: the root is kept in $dir"
  else
    rm -rf --one-file-system "$dir"
  fi
}
trap cleanup EXIT
bind() {  # bind HOST_PATH ROOT_PATH
  mkdir -p "$dir$2"
  mount --bind "$1" "$dir$2"
  mounts+=("$dir$2")
}

# 1. The base root, from the cache when the archive has not changed.
base=""
if [ "$use_cache" = 1 ]; then
  mkdir -p "$cache/debs/partial"
  release=$(curl -fsS "$mirror/dists/$suite/InRelease" 2>/dev/null ||
    wget -qO- "$mirror/dists/$suite/InRelease" 2>/dev/null || true)
  if [ -n "$release" ]; then
    key=$(printf '%s' "$release" | sha256sum | cut -c1-16)
    base="$cache/minbase-$suite-$key.tar"
  fi
fi
if [ -n "$base" ] && [ -f "$base" ]; then
  step "unpacking the cached minbase root ($(basename "$base"))"
  tar -C "$dir" -xpf "$base"
else
  step "debootstrap --variant=minbase $suite"
  debootstrap --variant=minbase "$suite" "$dir" "$mirror" >"$dir.debootstrap.log" 2>&1 || {
    tail -n 30 "$dir.debootstrap.log"
    rm -f "$dir.debootstrap.log"
    exit 1
  }
  rm -f "$dir.debootstrap.log"
  if [ -n "$base" ]; then
    rm -f "$cache"/minbase-"$suite"-*.tar
    tar -C "$dir" -cpf "$base.part" . && mv "$base.part" "$base"
  fi
fi

# The archive as this machine sees it (the release, its updates and security).
cp /etc/resolv.conf "$dir/etc/resolv.conf"
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  rm -f "$dir/etc/apt/sources.list"
  cp /etc/apt/sources.list.d/debian.sources "$dir/etc/apt/sources.list.d/debian.sources"
fi
bind /proc /proc
bind /dev /dev
bind /dev/pts /dev/pts
if [ "$use_cache" = 1 ]; then bind "$cache/debs" /var/cache/apt/archives; fi

# 2. Two clones of this checkout's HEAD: one for a user without sudo, one for root.
chroot "$dir" useradd --create-home --shell /bin/bash player
git clone -q --no-hardlinks "$root_src" "$dir/home/player/quillsong"
git clone -q --no-hardlinks "$root_src" "$dir/root/quillsong"
for clone in "$dir/home/player/quillsong" "$dir/root/quillsong"; do
  for p in "${without[@]}"; do
    # Out of every package list of the clone's install-deps.sh (the lines
    # that hold nothing but package names).
    list='^  [a-z0-9][a-z0-9+.-]*( [a-z0-9][a-z0-9+.-]*)*$'
    sed -i -E "/$list/ { s/(^| )$p( |\$)/\1\2/; s/  +/ /g; s/^ /  / }" "$clone/scripts/install-deps.sh"
    ! grep -E "$list" "$clone/scripts/install-deps.sh" | grep -Eq "(^| )$p( |\$)" || {
      echo "fresh-root: could not take $p out of install-deps.sh" >&2
      exit 2
    }
  done
done
for p in "${without[@]}"; do step "left out of install-deps.sh: $p"; done
chroot "$dir" chown -R player:player /home/player/quillsong

in_root() {  # in_root USER COMMAND: a login-like environment (Debian's PATH for root or a user), nothing of ours
  local user="$1"
  shift
  local home=/root path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
  if [ "$user" != root ]; then
    home="/home/$user"
    path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
  fi
  chroot --userspec="$user:$user" "$dir" env -i HOME="$home" USER="$user" LANG=C.UTF-8 TERM=dumb \
    PATH="$path" QS_JOBS="${QS_JOBS:-}" \
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy bash -c "cd ~/quillsong && $*"
}

failed=0
# 3. A user without sudo: both commands stop with the one apt-get line.
for cmd in ./scripts/play.sh ./scripts/test.sh; do
  step "as a user without sudo: $cmd"
  set +e
  out=$(in_root player "$cmd" </dev/null 2>&1)
  status=$?
  set -e
  echo "$out" | sed 's/^/   | /'
  lines=$(grep -c '^  apt-get update && apt-get install -y --no-install-recommends ' <<<"$out" || true)
  if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ]; then
    echo "FAIL: $cmd as a user without sudo: status $status (want 1), $lines apt-get lines (want 1)"
    failed=1
  fi
done

# 4. Root: the README's two commands as written.
step "as root: ./scripts/play.sh --frames 120"
in_root root "./scripts/play.sh --frames 120" </dev/null >"$dir/play.log" 2>&1 || {
  tail -n 40 "$dir/play.log"
  echo "FAIL: ./scripts/play.sh as root"
  failed=1
}
grep -E '^(info: Quillsong|Installing:)' "$dir/play.log" | sed 's/^/   | /' || true
step "as root: ./scripts/test.sh"
if in_root root "./scripts/test.sh" </dev/null >"$dir/test.log" 2>&1; then
  grep -E 'tests passed|HOME they were given|^lintian:' "$dir/test.log" | sed 's/^/   | /'
else
  tail -n 60 "$dir/test.log"
  echo "FAIL: ./scripts/test.sh as root"
  failed=1
fi

# 5. The package the README's cpack command makes installs, and the installed
# game starts for a player (the user's PATH has /usr/games; root's has not).
if [ "$failed" = 0 ]; then
  step "as root: cpack -G DEB and apt-get install of the package; as the user: quillsong"
  if in_root root "cd build && cpack -G DEB >/dev/null && apt-get install -y -qq ./quillsong_*.deb" \
    </dev/null >"$dir/deb.log" 2>&1 &&
    in_root player "quillsong --version && quillsong --headless --frames 30 --data-dir /tmp/installed-data 2>&1 | head -n 3" \
      </dev/null >>"$dir/deb.log" 2>&1; then
    grep -v '^debconf\|^Selecting\|^Preparing\|^Unpacking\|^Setting up\|^Processing\|^(Reading' "$dir/deb.log" | sed 's/^/   | /'
  else
    tail -n 30 "$dir/deb.log"
    echo "FAIL: the package did not install or start"
    failed=1
  fi
fi

step "done"
if [ "$failed" = 0 ]; then
  echo "ok   the README's commands work on a brand-new $suite root ($(($(date +%s) - started)) s)"
else
  echo "FAIL: the README's commands do not work on a brand-new $suite root"
fi
exit "$failed"
