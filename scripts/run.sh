#!/usr/bin/env bash
# Builds Halvarind and its help book when needed (installing missing Debian packages first) and
# starts it, passing every argument on, so ./scripts/run.sh -b ... is a batch
# run and ./scripts/run.sh -bs serves the command port without a window.
# The program uses a build directory of its own, so the test builds stay as
# they are.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh" >&2
cmake -S "$here" -B "$here/build-run" -G Ninja -DHALVARIND_TESTS=OFF -DHALVARIND_BENCH=OFF > /dev/null
cmake --build "$here/build-run" -j "$(nproc)" --target halvarind manual_book >&2
exec "$here/build-run/Halvarind" "$@"
