#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, skipping the
# apt round trip when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  libsqlite3-dev sqlite3
  libpq-dev postgresql tzdata
  libgtest-dev libgmock-dev
  xvfb xauth fonts-dejavu-core
  openbox xdotool x11-utils
  chromium python3
  clang libclang-rt-14-dev clang-format
  desktop-file-utils appstream groff-base dpkg-dev file lintian
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  # The tests start throwaway clusters of their own (scripts/pg-test-cluster.sh); the
  # package's default cluster would only be a server running for nothing.
  if [[ " ${missing[*]} " == *" postgresql "* ]] && [ ! -e /etc/postgresql-common/createcluster.conf ]; then
    $SUDO mkdir -p /etc/postgresql-common
    echo "create_main_cluster = false" | $SUDO tee /etc/postgresql-common/createcluster.conf >/dev/null
  fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
    -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "${missing[@]}"
fi
