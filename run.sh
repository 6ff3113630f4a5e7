#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the main program.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j "$(nproc 2>/dev/null || echo 2)"
if [ -x "$BUILD_DIR/bin/Orvexdb" ]; then
  exec "$BUILD_DIR/bin/Orvexdb" "$@"
fi
echo "Built (the main program is not part of this build yet):"
find "$BUILD_DIR/lib" \( -name '*.so' -o -name '*.a' \) -printf '  %p\n' | sort
find "$BUILD_DIR/bin" -type f -executable -printf '  %p\n' | sort
