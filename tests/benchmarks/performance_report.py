#!/usr/bin/env python3
"""Writes the performance table (Markdown) from one run of scripts/performance.sh.

Usage: performance_report.py RESULTS_DIR > docs/performance.md
RESULTS_DIR holds engine.json and shell.json (Google Benchmark, median aggregates), and what
tests/x11/performance_x11.sh and tests/win32/performance_wine.sh wrote: one number per line in
<platform>-<program|bare>[-<method>]-<key|wheel>.switches and .holds (milliseconds), and
idle-<program|program-badges|bare|bare-tick>.txt with "wakeups <per s> cpu <percent>" lines,
x11-arrange.txt with "arranged <n> windows in <ms> ms" lines, instructions.json (instructions per
iteration, tests/benchmarks/instructions.py), wine-clients-<mutter|kwin>.txt (tests/x11/wine_clients.sh
with LATENCY_SWITCHES) and previous.md, the report before this run, whose figures stand beside the
new ones.
"""
import re
import json
import pathlib
import platform
import subprocess
import sys
from datetime import datetime, timezone

WINE_METHODS = [("fast1", "Fast 1"), ("fast2", "Fast 2"), ("fast3", "Fast 3"), ("slow", "Slow")]
TRIGGERS = [("key", "key release"), ("wheel", "wheel notch")]
LATENCY_GOAL = 1.05
HOLD_GOALS_MS = {"wine": 2.0, "x11": 0.2}
IDLE_WAKEUPS_GOAL = 10
IDLE_CPU_GOAL = 0.1
BADGES_IDLE_GOAL = 1.2


def medians(path):
    """CPU time in ns of each benchmark's median aggregate, by run name."""
    times = {}
    for entry in json.loads(path.read_text())["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            times[entry["run_name"]] = entry["cpu_time"]
    return times


def floor_of(name):
    base, _, size = name.partition("/")
    if base.startswith("BM_Floor_"):
        return None
    if base.startswith("BM_GameInFront_MatchingKeyRelease"):
        return "BM_Floor_MatchingKeyRelease"
    if base.endswith(("_MouseMove", "_NonMatchingKeyRelease")):
        return "BM_Floor_MouseMove"
    if base.startswith(("BM_GameInFront_", "BM_ProgramInFront_")):
        return "BM_Floor_GameInFront"
    if base.startswith("BM_ForeignInFront_"):
        return "BM_Floor_ForeignInFront"
    if base in ("BM_CollectGameWindows", "BM_SwitchToNextWindow"):
        return "BM_Floor_Enumeration/" + size
    if base == "BM_ParseKeyBindingList":
        return "BM_Floor_UpperCaseAndSplit/" + size
    if base == "BM_StatusTick":
        return "BM_Floor_StatusTickEnumeration"
    if base in ("BM_ArrangeFiveWindows", "BM_ArrangementTick_FiveWindows"):
        return base.replace("BM_", "BM_Floor_", 1)
    return None


def goal_of(name, ns, ratio, times):
    """The goal that applies and whether it is met."""
    base, _, size = name.partition("/")
    if base.startswith("BM_ProgramInFront_"):
        # A window known by its program must cost no more than one known by its class.
        by_class = times.get(base.replace("BM_ProgramInFront_", "BM_GameInFront_"))
        if by_class:
            return "≤ 1.2 × the class's (%.2f)" % (ns / by_class), ns <= 1.2 * by_class
    if base.startswith(("BM_GameInFront_", "BM_ForeignInFront_")):
        return "≤ 1.5 × floor, < 1 µs", ratio <= 1.5 and ns < 1000
    if base in ("BM_CollectGameWindows", "BM_SwitchToNextWindow") and size == "2000":
        own_ms = (ns * (1 - 1 / ratio)) / 1e6 if ratio else 0
        return "own work ≤ 1 ms (own: %.3f ms)" % own_ms, own_ms <= 1
    if base == "BM_ParseKeyBindingList" and size == "1000":
        return "≤ 1 ms", ns <= 1e6
    if base in ("BM_ArrangeFiveWindows", "BM_ArrangementTick_FiveWindows"):
        return "≤ 2 × floor", ratio <= 2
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


HOOK_INSTRUCTIONS_GOAL = 1.2


def previous_benchmark_times(previous):
    """Benchmark name -> the time column of the report before this run."""
    before = {}
    for line in previous.splitlines():
        match = re.match(r"\| `(BM_[^`]+)` \| ([^|]+) \|", line)
        if match:
            before[match.group(1)] = match.group(2).strip()
    return before


def benchmark_rows(times, instructions, allocations, before):
    rows = []
    for name, ns in times.items():
        floor_name = floor_of(name)
        if floor_name is None or floor_name not in times:
            continue
        ratio = ns / times[floor_name]
        goal, met = goal_of(name, ns, ratio, times)
        verdict = "" if met is None else ("met" if met else "**not met**")
        counted = ""
        if name in instructions and floor_name in instructions:
            instruction_ratio = instructions[name] / instructions[floor_name]
            counted = "%.0f | %.0f | %.2f" % (instructions[name], instructions[floor_name], instruction_ratio)
            if "InFront" in name:
                goal += ", instructions ≤ %g × floor" % HOOK_INSTRUCTIONS_GOAL
                met = met is not False and instruction_ratio <= HOOK_INSTRUCTIONS_GOAL
                verdict = "met" if met else "**not met**"
        else:
            counted = "| |"
        allocated = "%.3g" % allocations[name] if name in allocations else ""
        rows.append("| `%s` | %s | %s | %.2f | %s | %s | %s | %s | %s |" % (
            name, pretty(ns), pretty(times[floor_name]), ratio, counted, allocated, before.get(name, ""), goal,
            verdict))
    return rows


def allocations_of(path):
    """Benchmark name -> its "allocations" counter (per iteration), where it reports one."""
    counts = {}
    if path.exists():
        for entry in json.loads(path.read_text())["benchmarks"]:
            if entry.get("aggregate_name") == "median" and "allocations" in entry:
                counts[entry["run_name"]] = entry["allocations"]
    return counts


def desktop_latencies(text):
    """Label -> median ms of the latency blocks of one wine_clients.sh run."""
    medians, label = {}, None
    for line in text.splitlines():
        for name in ("Wine clients", "Native stand-ins", "Bare switcher, native stand-ins"):
            if line.startswith(name + ": switch"):
                label = name
        words = line.split()
        if label and words[:1] == ["median"]:
            medians[label] = (float(words[1]), int(words[-1]))
            label = None
    return medians


def desktop_rows(results):
    rows = []
    for desktop, name in (("mutter", "GNOME (mutter 43, Xwayland)"), ("kwin", "KDE Plasma (kwin_wayland 5.27, Xwayland)")):
        path = results / ("wine-clients-%s.txt" % desktop)
        found = desktop_latencies(path.read_text()) if path.exists() else {}
        program, bare = found.get("Native stand-ins"), found.get("Bare switcher, native stand-ins")
        wine = found.get("Wine clients")
        if not program or not bare:
            rows.append("| %s | not measured | | | | | |" % name)
            continue
        ratio = program[0] / bare[0]
        rows.append("| %s | %s [%d] | %s [%d] | %s [%d] | %.2f | ≤ %.2f × floor | %s |" % (
            name, milliseconds(wine[0]) if wine else "—", wine[1] if wine else 0, milliseconds(program[0]), program[1],
            milliseconds(bare[0]), bare[1], ratio, LATENCY_GOAL, verdict(ratio <= LATENCY_GOAL)))
    return rows


def numbers(path):
    if not path.exists():
        return []
    return [float(line) for line in path.read_text().split() if line.strip()]


def median(values):
    values = sorted(values)
    n = len(values)
    if n == 0:
        return None
    return values[n // 2] if n % 2 else (values[n // 2 - 1] + values[n // 2]) / 2


def milliseconds(ms):
    return "%.3f ms" % ms if ms < 10 else "%.1f ms" % ms


def verdict(met):
    return "met" if met else "**not met**"


def comparison_row(label, program, floor, goal_text, met_if):
    """One table row: program and floor medians (ms), their ratio, and the goal."""
    if not program or not floor:
        return "| %s | not measured | | | | |" % label
    p, f = median(program), median(floor)
    ratio = p / f if f else float("inf")
    return "| %s | %s (%d) | %s (%d) | %.2f | %s | %s |" % (
        label, milliseconds(p), len(program), milliseconds(f), len(floor), ratio, goal_text,
        verdict(met_if(p, f, ratio)))


def latency_rows(results):
    rows = []
    conditions = [("X11 (openbox)", "x11-%s-" + t, "Fast 1", tl) for t, tl in TRIGGERS]
    conditions += [("Wine", "wine-%s-" + m + "-" + t, ml, tl) for t, tl in TRIGGERS for m, ml in WINE_METHODS]
    for platform_name, pattern, method, trigger in conditions:
        program = numbers(results / ((pattern % "program") + ".switches"))
        floor = numbers(results / ((pattern % "bare") + ".switches"))
        rows.append(comparison_row("%s | %s | %s" % (platform_name, method, trigger), program, floor,
                                   "≤ %.2f × floor" % LATENCY_GOAL, lambda p, f, r: r <= LATENCY_GOAL))
    return rows


def hold_rows(results, times):
    rows = []
    fake, fake_floor = times.get("BM_GameInFront_MatchingKeyRelease"), times.get("BM_Floor_MatchingKeyRelease")
    if fake and fake_floor:
        rows.append("| Fake desktop | key release | %.4f ms | %.4f ms | %.2f | | |" % (
            fake / 1e6, fake_floor / 1e6, fake / fake_floor))
    for platform_key, platform_name in (("x11", "X11 (openbox)"), ("wine", "Wine")):
        goal = HOLD_GOALS_MS[platform_key]
        for trigger, trigger_label in TRIGGERS:
            program, floor = [], []
            for path in sorted(results.glob("%s-program-*%s.holds" % (platform_key, trigger))):
                program += numbers(path)
            for path in sorted(results.glob("%s-bare-*%s.holds" % (platform_key, trigger))):
                floor += numbers(path)
            rows.append(comparison_row("%s | %s" % (platform_name, trigger_label), program, floor,
                                       "≤ %g ms" % goal, lambda p, f, r, goal=goal: p <= goal))
    return rows


def idle_samples(results, name):
    """Wake-ups and CPU samples of one idle measurement."""
    path = results / ("idle-%s.txt" % name)
    wakeups, cpu = [], []
    if path.exists():
        for line in path.read_text().splitlines():
            words = line.split()
            if len(words) == 4:
                wakeups.append(float(words[1]))
                cpu.append(float(words[3]))
    return wakeups, cpu


def ratio_rows(measured, against, goal):
    """Wake-ups and CPU of one idle measurement against another, the CPU held to `goal` ×."""
    if not measured[0] or not against[0]:
        return None
    rows = []
    # Only the CPU has a goal; the wake-ups stand beside it.
    for index, (label, has_goal) in enumerate((("Wake-ups per second", False), ("CPU, % of one core", True))):
        m, a = median(measured[index]), median(against[index])
        ratio = m / a if a else float("inf")
        rows.append("| %s | %.3g | %.3g | %.2f | %s | %s |" % (
            label, m, a, ratio, "≤ %g ×" % goal if has_goal else "", verdict(ratio <= goal) if has_goal else ""))
    return rows


def badge_rows(results):
    """The program with its window numbers shown against the program without them."""
    rows = ratio_rows(idle_samples(results, "program-badges"), idle_samples(results, "program"), BADGES_IDLE_GOAL)
    return rows or ["| With window numbers | not measured | | | | |"]


def arrange_rows(results):
    path = results / "x11-arrange.txt"
    times = []
    if path.exists():
        for line in path.read_text().splitlines():
            words = line.split()
            if len(words) >= 6 and words[0] == "arranged":
                times.append((int(words[1]), float(words[4]), "not landed" not in line))
    if not times:
        return ["| X11, openbox | not measured | | |"]
    landed = sum(1 for _, _, ok in times if ok)
    return ["| X11, openbox | %d | %s | %d of %d |" % (times[0][0], milliseconds(median([t for _, t, _ in times])),
                                                     landed, len(times))]


ORDER_HOLD_GOAL = 1.1
IDLE_TICK_GOAL = 1.1


def round_trip_rows(results):
    """The X server replies that each switch waits for after its delay."""
    trips = numbers(results / "x11-round-trips.txt")
    if not trips:
        return ["| X11 (openbox) | off | not measured | | |"]
    return ["| X11 (openbox) | off | %g | %g–%g [%d] | reported |" % (median(trips), min(trips), max(trips),
                                                                    len(trips))]


def lower_quartile(values):
    values = sorted(values)
    return values[len(values) // 4] if values else None


def order_rows(results):
    """The hook's hold of a key release numbering by place against numbering by handle: medians, and
    the lower quartiles beside them."""
    rows = []
    for count in (3, 20):
        label = "X11 (openbox) | %d game windows" % count
        place = numbers(results / ("x11-order-place-%d.holds" % count))
        handle = numbers(results / ("x11-order-handle-%d.holds" % count))
        if not place or not handle:
            rows.append("| %s | not measured | | | | | |" % label)
            continue
        p, f = median(place), median(handle)
        ratio = p / f
        rows.append("| %s | %s (%d) | %s (%d) | %.2f | %s, %s: %.2f | ≤ %.1f × System order | %s |" % (
            label, milliseconds(p), len(place), milliseconds(f), len(handle), ratio,
            milliseconds(lower_quartile(place)), milliseconds(lower_quartile(handle)),
            lower_quartile(place) / lower_quartile(handle), ORDER_HOLD_GOAL, verdict(ratio <= ORDER_HOLD_GOAL)))
    return rows


def idle_eight_rows(results):
    """The idle program with eight game windows against the bare window with the same tick."""
    rows = ratio_rows(idle_samples(results, "program-8"), idle_samples(results, "bare-tick-8"), IDLE_TICK_GOAL)
    return rows or ["| Eight game windows | not measured | | | | |"]


def previous_idle(previous):
    """Figure -> the program's idle figure in the report before this run."""
    before, in_idle = {}, False
    for line in previous.splitlines():
        if line.startswith("## "):
            in_idle = line.strip() == "## Idle"
        cells = [cell.strip() for cell in line.strip("|").split("|")]
        if in_idle and len(cells) > 2 and cells[0] in ("Wake-ups per second", "CPU, % of one core"):
            before.setdefault(cells[0], cells[1])
    return before


def idle_rows(results, before):
    program, floor, ticking = (idle_samples(results, name) for name in ("program", "bare", "bare-tick"))
    if not program[0] or not floor[0]:
        return ["| Idle | not measured | | | | | | |"]
    rows = []
    for index, (label, goal) in enumerate((("Wake-ups per second", IDLE_WAKEUPS_GOAL),
                                           ("CPU, % of one core", IDLE_CPU_GOAL))):
        p, f = median(program[index]), median(floor[index])
        t = median(ticking[index]) if ticking[index] else None
        ratio = "%.2f" % (p / t) if t else "—"
        rows.append("| %s | %.3g | %.3g | %s | %s | %s | ≤ %g | %s |" % (
            label, p, f, "%.3g" % t if t is not None else "not measured", ratio, before.get(label, ""), goal,
            verdict(p <= goal)))
    return rows


MOTION_GOALS = {"wakeups": 1.05, "server_wakeups": 1.05, "cpu_us": 1.5}
MOTION_QT_GOAL = 1.1


def motion_samples(results, name):
    """Figure -> the samples of one motion measurement (per move)."""
    path = results / ("motion-%s.txt" % name)
    samples = {}
    if path.exists():
        for line in path.read_text().splitlines():
            words = line.split()
            for key, value in zip(words[2::2], words[3::2]):
                samples.setdefault(key, []).append(float(value))
    return samples


def motion_rows(results):
    program, bare, qt = (motion_samples(results, name) for name in ("program", "bare-xi2", "bare-qt"))
    if not program or not bare:
        return ["| Mouse motion | not measured | | | | | | |"]
    rows = []
    for key, label in (("wakeups", "Program wake-ups per move"), ("cpu_us", "Program CPU per move, µs"),
                       ("server_wakeups", "X server wake-ups per move"), ("server_cpu_us", "X server CPU per move, µs")):
        p, b = median(program[key]), median(bare[key])
        q = median(qt[key]) if qt.get(key) else None
        ratio = p / b if b else float("inf")
        goal, met = "", ""
        if key in MOTION_GOALS:
            goal = "≤ %g × bare" % MOTION_GOALS[key]
            ok = ratio <= MOTION_GOALS[key]
            if key == "cpu_us" and q:
                goal += ", ≤ %g × bare Qt" % MOTION_QT_GOAL
                ok = ok and p / q <= MOTION_QT_GOAL
            met = verdict(ok)
        rows.append("| %s | %.3g | %.3g | %s | %.2f | %s | %s | %s |" % (
            label, p, b, "%.3g" % q if q is not None else "—", ratio, "%.2f" % (p / q) if q else "—", goal, met))
    counted = [motion_samples(results, "instructions-" + name).get("instructions")
               for name in ("program", "bare-xi2", "bare-qt")]
    if all(counted):
        p, b, q = (median(samples) for samples in counted)
        rows.append("| Program instructions per move (callgrind, 100 Hz) | %.0f | %.0f | %.0f | %.2f | %.2f | "
                    "≤ %g × bare Qt | %s |" % (p, b, q, p / b, p / q, MOTION_QT_GOAL, verdict(p / q <= MOTION_QT_GOAL)))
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
    times, allocations = {}, {}
    for name in ("engine.json", "shell.json"):
        times.update(medians(results / name))
        allocations.update(allocations_of(results / name))
    counted = results / "instructions.json"
    instructions = json.loads(counted.read_text()) if counted.exists() else {}
    previous_path = results / "previous.md"
    previous = previous_path.read_text() if previous_path.exists() else ""
    print("# Performance\n")
    print("Generated by `scripts/performance.sh` on %s, %s. Do not edit by hand.\n" %
          (datetime.now(timezone.utc).strftime("%Y-%m-%d %H:%M UTC"), machine()))
    print("Each figure is the median CPU time of five repetitions, on the scripted fake desktop, next to its")
    print("*floor*: the platform calls (or, for the parser, the Qt string work) that the operation cannot do")
    print("without, measured in the same run. The ratio is figure ÷ floor; the engine's own work is what lies")
    print("above 1. *Instructions*: one iteration's, counted by callgrind (repeatable where times are not), with")
    print("the floor's and their ratio. *Allocations*: per iteration, where the benchmark counts them.")
    print("*Before*: the time in the report before this run.\n")
    print("## Per event, per list, per text\n")
    print("| Benchmark | Time | Floor | Ratio | Instructions | Floor | Ratio | Allocations | Before | Goal | |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    print("\n".join(benchmark_rows(times, instructions, allocations, previous_benchmark_times(previous))))
    print()
    for base in ("BM_CollectGameWindows", "BM_SwitchToNextWindow", "BM_ParseKeyBindingList"):
        line = linearity(times, base)
        if line:
            print("- Linear: " + line)
    print("\n## From trigger to the new window in front, against a bare program\n")
    print("Medians of the time from an XTest key release (or wheel notch) to the target in front, with the")
    print("pointer still: on X11 until the window manager announces the new _NET_ACTIVE_WINDOW, under Wine")
    print("until the target's WM_ACTIVATE (stamped by the performance counter, the host's raw monotonic")
    print("clock). *Program*: the engine on the platform's seam as the program runs it (a harness without")
    print("the main window). *Floor*: a bare program of the same algorithm with nothing else (hook → window")
    print("list → new thread → Sleep(50) → the method; on X11 raw XInput2 events → _NET_CLIENT_LIST and")
    print("WM_CLASS → thread → sleep 50 ms → activation request). The two run in turn, in blocks of five")
    print("switches, in one run; the count of switches is in brackets. The 50 ms are by design.\n")
    print("| Platform | Method | Trigger | Program | Floor | Ratio | Goal | |")
    print("|---|---|---|---|---|---|---|---|")
    print("\n".join(latency_rows(results)))
    print("\n### On GNOME and KDE\n")
    print("The native program with Wine clients on each desktop's Wayland compositor (headless, clients on its")
    print("Xwayland), then the same harness and the bare switcher with three native stand-in windows: the")
    print("ratio is the harness against the bare switcher on those stand-ins. Medians [switches].\n")
    print("| Desktop | Wine clients | Program | Floor | Ratio | Goal | |")
    print("|---|---|---|---|---|---|---|")
    print("\n".join(desktop_rows(results)))
    print("\n### X server round trips per switch\n")
    print("The replies from the X server that a switch waits for once its 50 ms are over, counted on the")
    print("switch's own thread with strace (a read of a reply, not of an event), with \"Move cursor\" off:")
    print("median and range [switches]. Before the X11 seam kept what does not change, a switch waited")
    print("for about 15.\n")
    print("| Platform | Move cursor | Replies per switch | Range | Goal |")
    print("|---|---|---|---|---|")
    print("\n".join(round_trip_rows(results)))
    print("\n## Hook hold time of a triggering event\n")
    print("How long the hook procedure keeps a trigger (the event reaches the game only after it), timed")
    print("inside each program around its procedure; medians. On the fake desktop: the benchmark of a")
    print("matching key release against the platform calls it cannot do without.\n")
    print("| Platform | Trigger | Program | Floor | Ratio | Goal | |")
    print("|---|---|---|---|---|---|---|")
    print("\n".join(hold_rows(results, times)))
    print("\n### Screen order\n")
    print("The hook's hold of a SPACE release with the game windows numbered by place (\"Screen order\", which")
    print("reads every game window's place for each switch) against numbering by handle (\"System order\"), on")
    print("X11 with 3 and with 20 game windows: medians [releases]. The holds fall in two groups, about")
    print("0.02 and 0.07 ms, in both orders alike (most likely as the core that takes the release was awake")
    print("or not); how many fall in each differs from block to block, and the median swings with it. The")
    print("lower quartiles, beside them, compare the releases of the quicker group.\n")
    print("| Platform | Windows | Screen order | System order | Ratio | Lower quartiles: Screen, System: ratio | Goal | |")
    print("|---|---|---|---|---|---|---|---|")
    print("\n".join(order_rows(results)))
    print("\n## Mouse motion\n")
    print("A game window in front and the pointer moved one pixel to and fro 1000 times a second (XTest), as")
    print("a gaming mouse moves it, for 5 s: wake-ups and CPU time per move of the reader's threads and of")
    print("the X server, from /proc/<pid>/task/*/schedstat; medians of two runs each, taken in turn. *Bare*:")
    print("a program that reads the same raw XInput2 events and nothing else; *bare Qt*: the same reading")
    print("through a socket notifier in a Qt program with a window, as the program reads them. The")
    print("instructions are the user-space instructions of one move, counted by callgrind over 5 s of")
    print("motion at 100 Hz less 5 s without; repeatable where the times are not.\n")
    print("| Figure | Program | Bare | Bare Qt | ÷ bare | ÷ bare Qt | Goal | |")
    print("|---|---|---|---|---|---|---|---|")
    print("\n".join(motion_rows(results)))
    print("\n## Idle\n")
    print("The program with three game windows, one of them in front, nothing typed, against a bare Qt")
    print("window (one label), once without a timer and once with an empty timer of the status line's")
    print("200 ms; the ratio is against the ticking one, which does the same waking and nothing else.")
    print("Scheduler runs per second and CPU time of all threads, from /proc/<pid>/task/*/schedstat,")
    print("medians of two samples each, taken in turn.\n")
    print("| Figure | Program | Bare Qt window | Bare Qt window, 200 ms tick | Ratio | Program before | Goal | |")
    print("|---|---|---|---|---|---|---|---|")
    print("\n".join(idle_rows(results, previous_idle(previous))))
    print("\n### With eight game windows\n")
    print("The same program with eight game windows open, against the bare window with the same tick.\n")
    print("| Figure | Program | Bare Qt window, 200 ms tick | Ratio | Goal | |")
    print("|---|---|---|---|---|---|")
    print("\n".join(idle_eight_rows(results)))
    print("\n### With window numbers\n")
    print("The same program with \"Show window numbers\" on (a badge on each of the three game windows)")
    print("against itself with them off, measured in the same turns.\n")
    print("| Figure | Numbers shown | Numbers off | Ratio | Goal | |")
    print("|---|---|---|---|---|---|")
    print("\n".join(badge_rows(results)))
    print("\n## Applying a layout\n")
    print("From the request until every window is where it was sent, read back from the server: a")
    print("harness applies Grid and Stacked in turn to five stand-in game windows, ten times; median.")
    print("Every application is one move per window.\n")
    print("| Desktop | Windows | Time | Landed |")
    print("|---|---|---|---|")
    print("\n".join(arrange_rows(results)))
    print("\n## Commands\n")
    print("```sh\nscripts/performance.sh            # everything above; writes this file\n"
          "scripts/performance.sh --no-wine  # without the Wine figures\n"
          "build-perf/tests/benchmarks/engine_benchmarks   # the engine alone\n"
          "build-perf/tests/benchmarks/shell_benchmarks    # parser and status tick\n```")


if __name__ == "__main__":
    main()
