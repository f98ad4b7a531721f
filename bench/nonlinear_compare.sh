#!/bin/sh
# Times the neighbour-search measures of bench_nonlinear and, where the TISEAN
# programs (d2, false_nearest, mutual) are installed, the same computations
# with them on the same data: Henon map, 20000 points for the correlation sum
# (embedding 2..6, 30 radii), the false nearest neighbours (dimensions 1..8)
# at 10k, 20k, 40k and 80k points, 10^5 points for the mutual information (50
# lags). The correlation sums use the same 30 radii on both sides, 0.001 to
# 0.2 of the data range, spaced logarithmically; Halvarind measures distances
# in the Euclidean norm, TISEAN d2 in the maximum norm (on data rescaled to
# [0, 1], so its -r and -R are fractions of the range too). Then the same
# functions through the nonlinear module (bench_nonlinear_module, 20000
# points each, also the largest Lyapunov exponent and the simple noise
# reduction) beside mutual, lyap_k and ghkss on those 20000 points.
# Usage: bench/nonlinear_compare.sh <build directory>
set -eu
build=${1:-build}
bench="$build/bench/bench_nonlinear"
[ -x "$bench" ] || { echo "no $bench: build with -DHALVARIND_BENCH=ON" >&2; exit 1; }

echo "== Halvarind"
"$bench" --benchmark_format=console
module_bench="$build/bench/bench_nonlinear_module"
[ -x "$module_bench" ] && "$module_bench" --benchmark_format=console

if ! command -v d2 >/dev/null 2>&1; then
  echo "== TISEAN: not installed (d2, false_nearest, mutual not on PATH); nothing to compare"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
henon() {
  awk -v n="$1" 'BEGIN { x = 0.1; y = 0; for (i = 0; i < n + 1000; i++) {
    nx = 1 - 1.4 * x * x + y; y = 0.3 * x; x = nx; if (i >= 1000) printf "%.8g\n", x } }'
}
for n in 10000 20000 40000 80000; do henon "$n" >"$work/h$((n / 1000))k"; done
henon 100000 >"$work/h100k"

seconds() {
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || echo "  (failed: $*)"
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
echo "== TISEAN"
echo "d2 (m 2..6, 30 radii 0.001..0.2 of the range, maximum norm, all pairs): $(seconds d2 -d1 -M1,6 -t0 -r0.001 -R0.2 -#30 -N0 -o "$work/d2" "$work/h20k") s"
for k in 10 20 40 80; do
  echo "false_nearest (m 1..8, ${k}k points):  $(seconds false_nearest -m1 -M1,8 -d1 -f10 -t0 -o "$work/fnn" "$work/h${k}k") s"
done
echo "mutual (50 lags):                   $(seconds mutual -D49 -o "$work/mi" "$work/h100k") s"
echo "mutual (50 lags, 20000 points):     $(seconds mutual -D49 -o "$work/mi20k" "$work/h20k") s"
echo "lyap_k (m 2, delay 1):              $(seconds lyap_k -m2 -M2 -d1 -s50 -o "$work/lyap" "$work/h20k") s"
echo "ghkss (m 5, q 3, 10 neighbours):    $(seconds ghkss -m5 -q3 -k10 -i2 -o "$work/nr" "$work/h20k") s"
