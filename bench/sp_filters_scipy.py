#!/usr/bin/python3
"""Times the operations of bench_sp_filters in scipy.signal and prints them
beside the C++ results.

    bench/sp_filters_scipy.py [path/to/bench_sp_filters]

Needs Debian's python3-scipy; without it only the C++ numbers are printed.
Times are medians of 9 runs on both sides; pin it to one core (taskset -c N).
"""
import json
import subprocess
import sys
import time


def best_of(fn, repeat=9):
    """The median of `repeat` runs, in ms."""
    times = []
    for _ in range(repeat):
        t0 = time.perf_counter()
        fn()
        times.append(time.perf_counter() - t0)
    return sorted(times)[len(times) // 2] * 1e3


def scipy_times():
    try:
        import numpy as np
        from scipy import signal
    except ImportError:
        return None
    x = np.random.default_rng(1).standard_normal(1_000_000).astype(np.float32)
    times = {}
    for taps in (65, 1025):
        h = signal.firwin(taps, 0.2).astype(np.float32)
        times[f"FIR {taps} taps, 10^6 samples (lfilter)"] = best_of(lambda: signal.lfilter(h, 1.0, x))
        times[f"FIR {taps} taps, 10^6 samples (oaconvolve)"] = best_of(lambda: signal.oaconvolve(x, h))
    b, a = signal.butter(8, 0.2)
    times["IIR order 8, 10^6 samples (lfilter)"] = best_of(lambda: signal.lfilter(b, a, x))
    sos = signal.butter(8, 0.2, output="sos")
    times["IIR order 8, 10^6 samples (sosfilt)"] = best_of(lambda: signal.sosfilt(sos, x))
    times["median window 101, 10^6 samples (medfilt)"] = best_of(lambda: signal.medfilt(x, 101), 1)
    y = x[: 1 << 20] if len(x) >= 1 << 20 else np.resize(x, 1 << 20)

    def autocorr():
        d = y - y.mean()
        f = np.fft.rfft(d)
        r = np.fft.irfft(f * np.conj(f), len(d))
        return r / r[0]

    times["autocorrelation 2^20 samples (numpy rfft)"] = best_of(autocorr)
    return times


def cpp_times(binary):
    out = subprocess.run([binary, "--benchmark_format=json", "--benchmark_repetitions=9",
                          "--benchmark_report_aggregates_only=true"],
                         check=True, capture_output=True, text=True)
    return {b["run_name"]: b["real_time"] for b in json.loads(out.stdout)["benchmarks"]
            if b.get("aggregate_name") == "median"}


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/bench/bench_sp_filters"
    print("C++ (ms):")
    cpp_iir = cpp_times(binary)
    for name, ms in cpp_iir.items():
        print(f"  {name:32s} {ms:10.2f}")
    times = scipy_times()
    if times is None:
        print("scipy: not installed (apt-get install python3-scipy)")
        return
    print("scipy (ms):")
    for name, ms in times.items():
        print(f"  {name:48s} {ms:10.2f}")
    ours = cpp_iir.get("BM_IirFilter")
    if ours:
        print(f"iir_filter / sosfilt: {ours / times['IIR order 8, 10^6 samples (sosfilt)']:.2f}")


if __name__ == "__main__":
    main()
