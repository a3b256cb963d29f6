#!/usr/bin/env python3
"""Writes the performance table (Markdown) from one run of scripts/performance.sh.

Usage: performance_report.py RESULTS_DIR > docs/performance.md
RESULTS_DIR holds engine.json and shell.json (Google Benchmark, median aggregates), and
x11-latency-<method>.txt and wine-latency.txt with the latency lines of the end-to-end runs.
"""
import json
import pathlib
import platform
import re
import subprocess
import sys
from datetime import datetime, timezone

METHODS = ["Fast 1", "Fast 2", "Fast 3", "Medium", "Slow"]
FAST_METHODS = {"Fast 1", "Fast 2", "Fast 3"}


def medians(path):
    """CPU time in ns of each benchmark's median aggregate, by run name."""
    times = {}
    for entry in json.loads(path.read_text())["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            times[entry["run_name"]] = entry["cpu_time"]
    return times


def floor_of(name):
    base, _, size = name.partition("/")
    if base.startswith("BM_GameInFront_MatchingKeyRelease"):
        return "BM_Floor_MatchingKeyRelease"
    if base.startswith("BM_GameInFront_"):
        return "BM_Floor_GameInFront"
    if base.startswith("BM_ForeignInFront_"):
        return "BM_Floor_ForeignInFront"
    if base in ("BM_CollectGameWindows", "BM_SwitchToNextWindow"):
        return "BM_Floor_Enumeration/" + size
    if base == "BM_ParseKeyBindingList":
        return "BM_Floor_UpperCaseAndSplit/" + size
    if base == "BM_StatusTick":
        return "BM_Floor_StatusTickEnumeration"
    return None


def goal_of(name, ns, ratio):
    """The goal that applies and whether it is met."""
    base, _, size = name.partition("/")
    if base.startswith(("BM_GameInFront_", "BM_ForeignInFront_")):
        return "≤ 1.5 × floor, < 1 µs", ratio <= 1.5 and ns < 1000
    if base in ("BM_CollectGameWindows", "BM_SwitchToNextWindow") and size == "2000":
        own_ms = (ns * (1 - 1 / ratio)) / 1e6 if ratio else 0
        return "own work ≤ 1 ms (own: %.3f ms)" % own_ms, own_ms <= 1
    if base == "BM_ParseKeyBindingList" and size == "1000":
        return "≤ 1 ms", ns <= 1e6
    return "", None


def pretty(ns):
    if ns >= 1e6:
        return "%.2f ms" % (ns / 1e6)
    if ns >= 1e3:
        return "%.2f µs" % (ns / 1e3)
    return "%.0f ns" % ns


def linearity(times, base):
    sizes = sorted(int(n.split("/")[1]) for n in times if n.startswith(base + "/"))
    if len(sizes) < 2:
        return ""
    per_item = ["%.0f" % (times["%s/%d" % (base, s)] / s) for s in sizes]
    return "%s: ns per item at %s = %s" % (base, ", ".join(map(str, sizes)), ", ".join(per_item))


def benchmark_rows(times):
    rows = []
    for name, ns in times.items():
        floor_name = floor_of(name)
        if floor_name is None or floor_name not in times:
            continue
        ratio = ns / times[floor_name]
        goal, met = goal_of(name, ns, ratio)
        verdict = "" if met is None else ("met" if met else "**not met**")
        rows.append("| `%s` | %s | %s | %.2f | %s | %s |" % (name, pretty(ns), pretty(times[floor_name]), ratio,
                                                           goal, verdict))
    return rows


def latency_rows(results):
    rows = []
    for platform_name, pattern in (("X11 (openbox)", "x11-latency-%d.txt"), ("Wine", None)):
        for index, method in enumerate(METHODS):
            if pattern:
                path = results / (pattern % index)
                text = path.read_text() if path.exists() else ""
                match = re.search(r"median ([\d.]+) p95 ([\d.]+) of (\d+)", text)
            else:
                path = results / "wine-latency.txt"
                text = path.read_text() if path.exists() else ""
                match = re.search(re.escape(method.replace(" ", "")) +
                                  r": median ([\d.]+) ms, 95th percentile ([\d.]+) ms .*\((\d+) switches\)", text)
            if not match:
                rows.append("| %s | %s | not measured | | | |" % (platform_name, method))
                continue
            median, p95, count = float(match.group(1)), float(match.group(2)), int(match.group(3))
            goal = "≤ 60 ms" if method in FAST_METHODS else ""
            verdict = ("met" if median <= 60 else "**not met**") if goal else ""
            rows.append("| %s | %s | %.1f ms | %.1f ms | %d | %s %s |" % (platform_name, method, median, p95, count,
                                                                         goal, verdict))
    return rows


def machine():
    cpu = "unknown CPU"
    for line in pathlib.Path("/proc/cpuinfo").read_text().splitlines():
        if line.startswith("model name"):
            cpu = line.split(":", 1)[1].strip()
            break
    cores = subprocess.run(["nproc"], capture_output=True, text=True).stdout.strip()
    return "%s, %s cores, %s %s" % (cpu, cores, platform.system(), platform.release())


def main():
    results = pathlib.Path(sys.argv[1])
    times = {}
    for name in ("engine.json", "shell.json"):
        times.update(medians(results / name))
    print("# Performance\n")
    print("Generated by `scripts/performance.sh` on %s, %s. Do not edit by hand.\n" %
          (datetime.now(timezone.utc).strftime("%Y-%m-%d %H:%M UTC"), machine()))
    print("Each figure is the median CPU time of five repetitions, on the scripted fake desktop, next to its")
    print("*floor*: the platform calls (or, for the parser, the Qt string work) that the operation cannot do")
    print("without, measured in the same run. The ratio is figure ÷ floor; the engine's own work is what lies")
    print("above 1.\n")
    print("## Per event, per list, per text\n")
    print("| Benchmark | Time | Floor | Ratio | Goal | |")
    print("|---|---|---|---|---|---|")
    print("\n".join(benchmark_rows(times)))
    print()
    for base in ("BM_CollectGameWindows", "BM_SwitchToNextWindow", "BM_ParseKeyBindingList"):
        line = linearity(times, base)
        if line:
            print("- Linear: " + line)
    print("\n## From key release to the new window in front\n")
    print("An injected SPACE release until the system reports the next game window in front, through the")
    print("whole program: hook, rules, window list, switch thread with its 50 ms delay by design, method.\n")
    print("| Platform | Method | Median | 95th percentile | Switches | Goal |")
    print("|---|---|---|---|---|---|")
    print("\n".join(latency_rows(results)))
    print("\n## Commands\n")
    print("```sh\nscripts/performance.sh            # everything above; writes this file\n"
          "build-perf/tests/benchmarks/engine_benchmarks   # the engine alone\n"
          "build-perf/tests/benchmarks/shell_benchmarks    # parser and status tick\n```")


if __name__ == "__main__":
    main()
