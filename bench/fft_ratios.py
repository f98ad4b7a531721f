#!/usr/bin/python3
"""Runs bench_fft (mixed radix and the FFTW variants only) and prints, per length, the median
times and the ratio of fft_mixed_radix to each FFTW variant. The repetitions of all benchmarks
run in random interleaved order, so that a slow spell of a shared machine falls on both sides.

    bench/fft_ratios.py [path/to/bench_fft] [repetitions] [avx2|baseline]

Run it pinned to one core, e.g. taskset -c 5 bench/fft_ratios.py build/bench/bench_fft 9. The
third argument limits the engine to a narrower kernel set than the processor has (by
HALVARIND_FFT_KERNELS), so that one machine measures the AVX-512 and the AVX2 kernels; the
first line printed names the kernel set that ran.
"""
import json
import os
import subprocess
import sys


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/bench/bench_fft"
    reps = sys.argv[2] if len(sys.argv) > 2 else "9"
    env = dict(os.environ)
    if len(sys.argv) > 3:
        env["HALVARIND_FFT_KERNELS"] = sys.argv[3]
    flags = open("/proc/cpuinfo").read().split() if os.path.exists("/proc/cpuinfo") else []
    widest = "avx512" if "avx512f" in flags else "avx2" if "avx2" in flags else "baseline"
    order = ["baseline", "avx2", "avx512"]
    asked = env.get("HALVARIND_FFT_KERNELS", "avx512")
    ran = order[min(order.index(widest), order.index(asked) if asked in order else 2)]
    print(f"kernel set: {ran} (processor: {widest})")
    out = subprocess.run(
        [binary, "--benchmark_filter=mixed_radix|fftw", f"--benchmark_repetitions={reps}",
         "--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.1",
         "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
        check=True, capture_output=True, text=True, env=env)
    median = {}
    for b in json.loads(out.stdout)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            median[b["run_name"]] = b["real_time"]
    columns = [("split ESTIMATE", "BM_fftw_split/{n}/0"), ("split MEASURE", "BM_fftw_split/{n}/1"),
               ("interleaved ESTIMATE", "BM_fftw_interleaved/{n}/0"),
               ("interleaved MEASURE", "BM_fftw_interleaved/{n}/1")]
    print("n | mixed radix us | " + " | ".join(f"FFTW {c} us (ratio)" for c, _ in columns))
    lengths = sorted({int(k.split("/")[1]) for k in median if k.startswith("BM_fft_mixed_radix/")},
                     key=lambda n: (n & (n - 1) != 0, n))
    for n in lengths:
        ours = median[f"BM_fft_mixed_radix/{n}"]
        cells = []
        for _, key in columns:
            peer = median.get(key.format(n=n))
            cells.append(f"{peer:.3g} ({ours / peer:.2f})" if peer else "-")
        print(f"{n} | {ours:.3g} | " + " | ".join(cells))


if __name__ == "__main__":
    main()
