#!/usr/bin/env python3
"""Sets two benchmark runs side by side.

usage: tools/bench_compare.py OLD NEW

OLD and NEW are folders of Google Benchmark JSON files (out/bench/<time>/)
or single JSON files. Prints, per benchmark present in either run, the CPU
time per iteration of each and NEW/OLD (below 1 is faster).
"""
import json
import os
import sys

UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def load(path):
    files = [path]
    if os.path.isdir(path):
        files = sorted(os.path.join(path, f) for f in os.listdir(path) if f.endswith(".json"))
    times = {}
    for f in files:
        with open(f) as handle:
            data = json.load(handle)
        for b in data.get("benchmarks", []):
            # Aggregates (mean, median...) of repeated runs: keep the mean.
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "mean":
                continue
            name = b.get("run_name", b["name"])
            times[name] = b["cpu_time"] * UNIT_NS.get(b.get("time_unit", "ns"), 1.0)
    return times


def show(ns):
    if ns is None:
        return "-"
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return "%.3g %s" % (ns / scale, unit)
    return "%.3g ns" % ns


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__.split("\n\n")[1] + "\n")
        return 2
    try:
        old, new = load(argv[1]), load(argv[2])
    except (OSError, ValueError, KeyError) as error:
        sys.stderr.write("bench_compare: %s\n" % error)
        return 1
    names = sorted(set(old) | set(new))
    width = max([len(n) for n in names] + [9])
    print("%-*s %12s %12s %8s" % (width, "benchmark", "old", "new", "new/old"))
    for n in names:
        a, b = old.get(n), new.get(n)
        ratio = "%.2f" % (b / a) if a and b else "-"
        print("%-*s %12s %12s %8s" % (width, n, show(a), show(b), ratio))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
