# Shared by scripts/run and scripts/test: package installation and the build.
# shellcheck shell=bash

VOKARIN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Runs a command as root (directly, or through sudo for a normal user).
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo "$@"
  fi
}

# Installs the Debian packages listed in scripts/deps/<list>.txt for each list
# named, when any of them is missing.
install_deps() {
  local missing=() list pkg
  for list in "$@"; do
    while read -r pkg; do
      pkg=${pkg%%#*}
      pkg=$(echo "$pkg" | xargs)
      [ -n "$pkg" ] || continue
      if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
      fi
    done < "$VOKARIN_ROOT/scripts/deps/$list.txt"
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get update -qq
    as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# The lists that building and running the programs need (scripts/run); the
# other lists are for the tests only.
run_dep_lists() {
  echo build ui
}

# Every list in scripts/deps (scripts/test).
all_dep_lists() {
  local f
  for f in "$VOKARIN_ROOT"/scripts/deps/*.txt; do
    basename "$f" .txt
  done
}

# configure_and_build DIR [CMAKE ARGS...]
configure_and_build() {
  local dir=$1
  shift
  cmake -S "$VOKARIN_ROOT" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$(nproc)"
}
