#!/usr/bin/env python3
"""Counts the instructions of one iteration of each benchmark and of its floor, with callgrind.

Instructions are repeatable on a busy machine where times are not. Each benchmark runs twice under
valgrind --tool=callgrind, with 1000 and with 3000 iterations (TARNWHISTLE_BENCHMARK_ITERATIONS,
see fixed_iterations.h); the difference of the two totals over 2000 is one iteration, without the
set-up. Writes {benchmark name: instructions per iteration} as JSON.

    tests/benchmarks/instructions.py BUILD_DIR OUT.json
"""
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile

BENCHMARKS = {
    "engine_benchmarks": [
        "BM_GameInFront_MouseMove", "BM_GameInFront_NonMatchingKeyRelease", "BM_GameInFront_MatchingKeyRelease",
        "BM_ProgramInFront_MouseMove", "BM_ProgramInFront_NonMatchingKeyRelease", "BM_ForeignInFront_MouseMove",
        "BM_ForeignInFront_KeyRelease", "BM_Floor_GameInFront", "BM_Floor_MouseMove", "BM_Floor_ForeignInFront",
        "BM_Floor_MatchingKeyRelease", "BM_ArrangeFiveWindows", "BM_Floor_ArrangeFiveWindows",
        "BM_ArrangementTick_FiveWindows", "BM_Floor_ArrangementTick_FiveWindows",
    ],
    "shell_benchmarks": ["BM_StatusTick", "BM_Floor_StatusTickEnumeration"],
}
FEW, MANY = 1000, 3000


def total_instructions(binary, name, iterations, folder):
    out = folder / ("%s.%d.callgrind" % (name, iterations))
    environment = dict(os.environ, TARNWHISTLE_BENCHMARK_ITERATIONS=str(iterations), QT_QPA_PLATFORM="offscreen")
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=%s" % out, str(binary),
                    "--benchmark_filter=^%s(/|$)" % name], env=environment, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    totals = re.search(r"^(?:summary|totals): (\d+)", out.read_text(), re.MULTILINE)
    return int(totals.group(1))


def main():
    build, destination = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    counts = {}
    with tempfile.TemporaryDirectory() as work:
        for binary, names in BENCHMARKS.items():
            for name in names:
                path = build / "tests" / "benchmarks" / binary
                few = total_instructions(path, name, FEW, pathlib.Path(work))
                many = total_instructions(path, name, MANY, pathlib.Path(work))
                counts[name] = (many - few) / (MANY - FEW)
                print("%s: %.0f instructions" % (name, counts[name]))
    destination.write_text(json.dumps(counts, indent=1))


if __name__ == "__main__":
    main()
