#!/usr/bin/env python3
"""Builds the peer benchmark against this platform (at -O2 and -O3) and
against the peer library, runs every workload under callgrind for each, times
the same loops natively, prints one table per optimisation level and writes
out/bench/peer.json.

  bench/peer/run.py [--levels O2,O3] [--jobs N] [--wall-runs 3] [--only a,b]

Needs valgrind and the peer library (Debian: valgrind libgdiplus); run it as
./make.sh bench peer, which installs them.
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PLATFORM = os.path.join(ROOT, "raster", "gdiplus", "platform")
SOURCES = [os.path.join(ROOT, "bench", "peer", f) for f in ("peer_bench.cpp", "peer_png.cpp")]
PEER_LIBRARY = "libgdiplus.so.0"
OUT = os.path.join(ROOT, "out", "bench")


def log(message):
    print("peer bench: " + message, file=sys.stderr, flush=True)


def run(command, **kwargs):
    return subprocess.run(command, check=True, **kwargs)


def peer_library_path():
    """The peer's shared library as the dynamic linker finds it."""
    listing = subprocess.run(["ldconfig", "-p"], capture_output=True, text=True, check=True).stdout
    for line in listing.splitlines():
        if line.strip().startswith(PEER_LIBRARY + " "):
            return line.rsplit("=>", 1)[1].strip()
    for candidate in ("/usr/lib/" + PEER_LIBRARY, "/usr/lib/x86_64-linux-gnu/" + PEER_LIBRARY):
        if os.path.exists(candidate):
            return candidate
    sys.exit("peer bench: %s not found (apt-get install libgdiplus)" % PEER_LIBRARY)


def compile_bench(output, link_args):
    """The benchmark itself is built the same way for both libraries."""
    command = ["g++", "-std=c++17", "-O2", "-g", "-Wall", "-Wextra", "-Werror",
               "-I" + os.path.join(PLATFORM, "win32", "include"),
               "-I" + os.path.join(PLATFORM, "gdiplus", "include"),
               *SOURCES, "-o", output, *link_args, "-lz", "-ldl"]
    run(command)


def build_ours(level, jobs):
    build = os.path.join(ROOT, "build-peer-" + level)
    log("building the platform with -%s in %s" % (level, os.path.relpath(build, ROOT)))
    run(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
         "-DCMAKE_CXX_FLAGS_RELEASE=-" + level, "-DQV_TESTS=OFF", "-DQV_BENCH=OFF"], stdout=subprocess.DEVNULL)
    run(["cmake", "--build", build, "--target", "qvplatform", "-j", str(jobs)], stdout=subprocess.DEVNULL)
    library_dir = os.path.join(build, "raster", "gdiplus", "platform")
    binary = os.path.join(build, "peer_bench_ours")
    compile_bench(binary, [os.path.join(library_dir, "libqvplatform.so"), "-Wl,-rpath," + library_dir])
    return binary


def build_peer():
    build = os.path.join(ROOT, "build-peer")
    os.makedirs(build, exist_ok=True)
    binary = os.path.join(build, "peer_bench_peer")
    compile_bench(binary, [peer_library_path()])
    return binary


def result_line(stdout):
    for line in reversed(stdout.splitlines()):
        if line.startswith("{"):
            return json.loads(line)
    raise RuntimeError("no result line in:\n" + stdout)


def not_implemented(stderr):
    """Calls a library reports, on stderr, that it does not implement."""
    return sorted(set(re.findall(r"NOT IMPLEMENTED:\s*(\w+)", stderr)))


def callgrind(binary, workload, out_file):
    completed = subprocess.run(
        ["valgrind", "--tool=callgrind", "--instr-atstart=no", "--collect-atstart=no",
         "--callgrind-out-file=" + out_file, binary, workload], capture_output=True, text=True)
    result = result_line(completed.stdout)
    with open(out_file) as f:
        counts = {}
        for line in f:
            m = re.match(r"^(summary|totals):\s*(\d+)", line)
            if m:
                counts[m.group(1)] = int(m.group(2))
    # With collection toggled by the program, callgrind writes the collected
    # count on the totals line.
    instructions = counts.get("totals") or counts.get("summary")
    result["instructions"] = instructions if result["status"] == "ok" else None
    result["exit"] = completed.returncode
    return result


def wall(binary, workload, runs):
    best, last, unimplemented = None, None, set()
    for _ in range(runs):
        completed = subprocess.run([binary, workload], capture_output=True, text=True)
        last = result_line(completed.stdout)
        unimplemented.update(not_implemented(completed.stderr))
        if last["status"] == "ok":
            best = last["ns"] if best is None else min(best, last["ns"])
    last["best_ns"] = best
    last["not_implemented"] = sorted(unimplemented)
    return last


def list_workloads(binary):
    listing = subprocess.run([binary, "--list"], capture_output=True, text=True, check=True).stdout
    return [tuple(line.split("\t", 1)) for line in listing.splitlines() if line]


def cell(result):
    if result["status"] == "missing":
        return "missing"
    if result["status"] != "ok" or result.get("instructions") is None:
        return "failed"
    return "{:,}".format(result["instructions"])


def ratio(ours, peer):
    if ours["status"] != "ok" or peer["status"] != "ok":
        return "missing" if "missing" in (ours["status"], peer["status"]) else "failed"
    if not ours.get("instructions") or not peer.get("instructions"):
        return "failed"
    return "%.2f" % (peer["instructions"] / ours["instructions"])


def ms(result):
    return "-" if result.get("best_ns") is None else "%.2f" % (result["best_ns"] / 1e6)


def check(label, result):
    """A run counts only if every call returned Ok and something was drawn."""
    problems = []
    if result["status"] == "ok":
        if result["failed_calls"]:
            problems.append("%d of %d calls failed (first status %d)" %
                            (result["failed_calls"], result["calls"], result["first_failure"]))
        if result["pixels"] == 0 and result["measured"] == 0:
            problems.append("nothing drawn")
    elif result["status"] == "failed":
        problems.append(result["note"])
    for p in problems:
        log("%s %s: %s" % (label, result["workload"], p))
    return not problems


def table(level, workloads, ours, peer):
    rows = [("workload", "ours (Ir)", "peer (Ir)", "peer / ours", "ours ms", "peer ms", "notes")]
    for name, title in workloads:
        o, p = ours[name], peer[name]
        notes = []
        if o.get("not_implemented"):
            notes.append("ours reports not implemented: " + ", ".join(o["not_implemented"]))
        if p.get("not_implemented"):
            notes.append("peer reports not implemented: " + ", ".join(p["not_implemented"]))
        if not (o.get("valid", True) and p.get("valid", True)):
            notes.append("check failed")
        rows.append((title, cell(o), cell(p), ratio(o, p), ms(o), ms(p), "; ".join(notes)))
    widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
    lines = ["Peer benchmark, platform built with -%s (instructions inside the drawing loops)" % level]
    for i, r in enumerate(rows):
        lines.append("| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |")
        if i == 0:
            lines.append("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--levels", default="O2,O3", help="optimisation levels of the platform build")
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 2), help="parallel callgrind runs and build jobs")
    parser.add_argument("--wall-runs", type=int, default=3, help="native runs per workload; the fastest counts")
    parser.add_argument("--only", default="", help="comma-separated workload names")
    args = parser.parse_args()
    levels = [l.strip() for l in args.levels.split(",") if l.strip()]
    for level in levels:
        if not re.fullmatch(r"O[0-3s]", level):
            sys.exit("peer bench: bad level " + level)

    binaries = {"peer": build_peer()}
    for level in levels:
        binaries["ours-" + level] = build_ours(level, args.jobs)
    workloads = list_workloads(binaries["peer"])
    if args.only:
        wanted = set(args.only.split(","))
        workloads = [w for w in workloads if w[0] in wanted]

    cg_dir = os.path.join(OUT, "peer", "callgrind")
    os.makedirs(cg_dir, exist_ok=True)
    results = {label: {} for label in binaries}
    log("%d workloads under callgrind for %s, %d at a time" % (len(workloads), ", ".join(binaries), args.jobs))
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {}
        for label, binary in binaries.items():
            for name, _ in workloads:
                out_file = os.path.join(cg_dir, "%s-%s.out" % (label, name))
                futures[pool.submit(callgrind, binary, name, out_file)] = (label, name)
        for future in concurrent.futures.as_completed(futures):
            label, name = futures[future]
            results[label][name] = future.result()

    log("timing the loops natively, one process at a time")
    for label, binary in binaries.items():
        for name, _ in workloads:
            timed = wall(binary, name, args.wall_runs)
            r = results[label][name]
            r["best_ns"] = timed["best_ns"]
            r["not_implemented"] = timed["not_implemented"]
            r["valid"] = check(label, r)

    report = {"workloads": [{"name": n, "title": t} for n, t in workloads], "levels": {}}
    for level in levels:
        ours = results["ours-" + level]
        print(table(level, workloads, ours, results["peer"]))
        print()
        report["levels"][level] = {
            name: {"ours": ours[name], "peer": results["peer"][name],
                   "ratio": ratio(ours[name], results["peer"][name])} for name, _ in workloads}
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, "peer.json")
    with open(path, "w") as f:
        json.dump(report, f, indent=1)
    log("wrote " + os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
