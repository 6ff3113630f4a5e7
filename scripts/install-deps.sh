#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config lld
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-svg-dev
  libsqlite3-dev sqlite3
  zlib1g-dev
  libfreeimage-dev
  gdal-bin
  poppler-utils librsvg2-bin
  gmt
  libblas-dev
  libfftw3-dev
  libgtest-dev libgmock-dev
  libbenchmark-dev
  clang libclang-rt-dev
  clang-format-14
  dbus-daemon libglib2.0-bin
  locales
)

# The comma-decimal locale the number tests run under (numbers in files and SQL keep '.'),
# and the day-first and month-first locales the date tests read instrument dates under.
test_locales=(de_DE en_GB en_US)

have_locale() { locale -a 2>/dev/null | grep -qix "$1\.utf-\?8"; }
have_test_locale() {
  local l
  for l in "${test_locales[@]}"; do have_locale "$l" || return 1; done
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ] && have_test_locale; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "Missing packages (${missing[*]}) or one of the ${test_locales[*]} locales, and no root" \
    "rights to install them." >&2
  exit 1
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -qq
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

for l in "${test_locales[@]}"; do
  if ! have_locale "$l"; then
    echo "Generating the $l.UTF-8 locale"
    "${SUDO[@]}" localedef -i "$l" -c -f UTF-8 -A /usr/share/locale/locale.alias "$l.UTF-8"
  fi
done
