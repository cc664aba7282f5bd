#!/usr/bin/env bash
# Installs every system package Kickvale needs to build, play and test.
# Idempotent: packages already present are left alone, and apt is asked only
# for what is missing. Uses sudo only when not run as root.
set -euo pipefail

packages=(
  # toolchain and test tools
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # libraries the code links
  libcli11-dev libfmt-dev nlohmann-json3-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev libglm-dev libstb-dev
  libbullet-dev libenet-dev libboost-dev
  libsqlite3-dev libcurl4-openssl-dev libssl-dev libpq-dev
  # run-time and test services
  postgresql fonts-dejavu-core fonts-wqy-microhei
  xvfb xauth xdotool imagemagick wrk
  # listening to and inspecting the synthesised sounds (kickvale-sounds)
  sox
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed" >&2
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
