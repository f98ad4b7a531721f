#!/usr/bin/python3
"""PyWavelets on the sizes of bench_wavelet (Debian's python3-pywt; run with /usr/bin/python3).

DWT and inverse of 2^20 samples (db4 and db20, periodization, all levels the length allows with
the filter), stationary wavelet transform of 2^16 samples over 8 levels (the a-trous CWT), and the
wavelet packet decomposition of 2^16 samples to depth 6 (all nodes of the last level); the
stationary transform and the packets also at 2^20 samples, the sizes of bench_wavelet_module.
"""
import time

import numpy as np
import pywt


def best(f, repeat=9):
    """The median of `repeat` runs, in ms."""
    times = []
    for _ in range(repeat):
        t = time.perf_counter()
        f()
        times.append(time.perf_counter() - t)
    return sorted(times)[len(times) // 2] * 1e3


def main():
    x = np.sin(0.001 * np.arange(1 << 20)) + 0.3 * np.sin(0.37 * np.arange(1 << 20))
    x = x.astype(np.float32)
    for name, octaves in (("db4", 14), ("db20", 14)):
        level = min(octaves, pywt.dwt_max_level(len(x), pywt.Wavelet(name).dec_len))

        def round_trip():
            c = pywt.wavedec(x, name, mode="periodization", level=level)
            pywt.waverec(c, name, mode="periodization")

        print(f"DWT+inverse {name} 2^20 level {level}: {best(round_trip):.1f} ms")
    # 2^16 for bench_wavelet, 2^20 for bench_wavelet_module.
    for label, y in (("2^16", x[: 1 << 16]), ("2^20", x)):
        print(f"SWT db4 {label} 8 levels: {best(lambda: pywt.swt(y, 'db4', level=8)):.1f} ms")

        def packets():
            wp = pywt.WaveletPacket(y, "db4", mode="periodization", maxlevel=6)
            return [n.data for n in wp.get_level(6, order="natural")]

        print(f"WPD db4 {label} depth 6: {best(packets):.1f} ms")


if __name__ == "__main__":
    main()
