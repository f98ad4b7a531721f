#!/usr/bin/env bash
# Builds Halvarind when needed and starts it, passing every argument on
# (so ./scripts/run.sh -b ... is a batch run).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh" >&2
cmake -S "$here" -B "$here/build" -G Ninja -DHALVARIND_TESTS=OFF -DHALVARIND_BENCH=OFF > /dev/null
cmake --build "$here/build" -j "$(nproc)" --target halvarind >&2
exec "$here/build/Halvarind" "$@"
