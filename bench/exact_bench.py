#!/usr/bin/env python3
"""Measures the exact inverse's whole runs on 20 x 20 matrices, in
instructions (callgrind), side by side in one run: each matinv given, with
--exact and --fractions; FLINT's fmpq_mat_inv on the same texts, where the
benchmark's flint_inverse was built; and the program's own budget
estimate beside the instructions it measures, with the ratio.

    python3 bench/exact_bench.py build/bench/bench [path/to/matinv ...]

The first argument is the folder of the benchmark's helpers
(flint_inverse); each matinv whose build has exact_estimate beside it
gets a table of the budget's estimates, on these inputs and on long
numbers that the rows' scales make (1e-150000, 20 x 20 of e-3000, ...). The inputs: integers from -9 to 9; an
ill-conditioned matrix (condition number about 1e8) in 9 significant
digits, and the same with random digits after them to 20, 60, 90, 100
and 150; and a well-conditioned one in 4 decimals.
"""

import os
import random
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure_run  # noqa: E402  (the inputs of the run benchmark)


def write_inputs(folder):
    paths = {}
    rng = random.Random(5)
    paths["integers -9 to 9"] = os.path.join(folder, "integers.txt")
    with open(paths["integers -9 to 9"], "w") as f:
        f.write("20\n" + "\n".join(str(rng.randint(-9, 9)) for _ in range(400)) + "\n\n")
    nine = os.path.join(folder, "ill9.txt")
    measure_run.write_ill_conditioned_input(nine)
    paths["ill-conditioned, 9 digits"] = nine
    texts = open(nine).read().split("\n")[1:401]
    for digits in (20, 60, 90, 100, 150):
        rng = random.Random(digits)
        lines = ["20"]
        for text in texts:
            mantissa, _, exponent = text.partition("e")
            count = len(mantissa.lstrip("-").replace(".", "").lstrip("0"))
            extra = "".join(str(rng.randint(0, 9)) for _ in range(digits - count))
            if "." not in mantissa:
                mantissa += "."
            lines.append(mantissa + extra + ("e" + exponent if exponent else ""))
        path = os.path.join(folder, "ill%d.txt" % digits)
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n\n")
        paths["ill-conditioned, %d digits" % digits] = path
    paths["well-conditioned, 4 decimals"] = os.path.join(folder, "well.txt")
    measure_run.write_input(paths["well-conditioned, 4 decimals"])
    return paths


def write_long_inputs(folder):
    """Matrices whose rows' scales make long numbers: what the budget counts
    beyond the primes."""
    texts = {}
    for k in (3000, 30000, 100000, 150000, 1048576):
        texts["1 x 1, 1e-%d" % k] = "1\n1e-%d\n" % k
    texts["1 x 1, -1e-131000"] = "1\n-1e-131000\n"
    texts["1 x 1, 1e100000"] = "1\n1e100000\n"
    for k in (3000, 30000, 1048576):
        texts["2 x 2, e-%d" % k] = "2\n12e-%d 17e-%d\n-5e-%d -7e-%d\n" % (k, k, k, k)
    for k in (300, 1000, 3000, 1048576):
        rng = random.Random(k)
        rows = [" ".join("%de-%d" % (rng.randint(1, 99), k) for _ in range(20))
                for _ in range(20)]
        texts["20 x 20, 2 digits e-%d" % k] = "20\n" + "\n".join(rows) + "\n"
    paths = {}
    for number, (name, text) in enumerate(texts.items()):
        paths[name] = os.path.join(folder, "long%d.txt" % number)
        with open(paths[name], "w") as f:
            f.write(text + "\n")
    return paths


def estimate_helper(program):
    """The budget's estimate helper built beside a matinv, or None."""
    helper = os.path.join(os.path.dirname(os.path.dirname(program)), "bench", "exact_estimate")
    return helper if os.path.exists(helper) else None


def run(command, path):
    """Instructions of a whole run, and whether the exact inverse was not computed."""
    with tempfile.NamedTemporaryFile() as out, open(path) as stdin:
        done = subprocess.run(
            ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out.name] + command,
            stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    count = int(re.search(r"Collected : (\d+)", done.stderr).group(1))
    return count, "was not computed" in done.stderr


def millions(count):
    return "%.2f M" % (count / 1e6)


def main():
    helpers = sys.argv[1]
    programs = [os.path.abspath(p) for p in sys.argv[2:]] or ["build/bench/dialogue/matinv"]
    flint = os.path.join(helpers, "flint_inverse")
    if not os.path.exists(flint):
        print("FLINT's fmpq_mat_inv: not built here (Debian's libflint-dev), so not measured")
        flint = None
    with tempfile.TemporaryDirectory() as folder:
        inputs = write_inputs(folder)
        print("instructions of whole runs, 20 x 20; #k is the k-th matinv given")
        header = "%-32s %-12s" % ("input", "run")
        print(header + "".join("%16s" % ("#%d" % (k + 1)) for k in range(len(programs))) +
              ("%16s %8s" % ("FLINT", "ratio") if flint else ""))
        for name, path in inputs.items():
            modes = [("default", [])] if name.startswith("well") else [("--exact", ["--exact"]),
                                                                          ("--fractions",
                                                                           ["--fractions"])]
            if name == "ill-conditioned, 9 digits":
                modes.insert(0, ("default", []))
            for mode, arguments in modes:
                row = "%-32s %-12s" % (name, mode)
                last = None
                for program in programs:
                    count, declined = run([program] + arguments, path)
                    row += "%16s" % ("declined" if declined else millions(count))
                    last = None if declined else count
                if flint and mode == "--fractions":
                    peer, _ = run([flint], path)
                    row += "%16s %8s" % (millions(peer),
                                         "%.2fx" % (peer / last) if last else "-")
                print(row)
        every_input = dict(inputs, **write_long_inputs(folder))
        for program in programs:
            helper = estimate_helper(program)
            if helper:
                print_estimates(program, helper, every_input)


def print_estimates(program, helper, inputs):
    """The budget's estimate of each run beside the instructions measured."""
    print()
    print("the budget's estimate against the measured instructions of " + program)
    print("%-32s %-12s %8s %14s %14s %8s" % ("input", "run", "primes", "estimate",
                                            "measured", "ratio"))
    for name, path in inputs.items():
        if name.startswith("well"):
            continue
        with open(path) as stdin:
            done = subprocess.run([helper], stdin=stdin, capture_output=True, text=True)
        if done.returncode != 0:
            print("%-32s %s" % (name, done.stderr.strip()))
            continue
        primes, three_decimals, fractions = done.stdout.split()
        for mode, guess in (("--exact", float(three_decimals)), ("--fractions", float(fractions))):
            count, declined = run([program, mode], path)
            print("%-32s %-12s %8s %14s %14s %8s" % (
                name, mode, primes, millions(guess),
                "declined" if declined else millions(count),
                "-" if declined else "%.2f" % (guess / count)), flush=True)

if __name__ == "__main__":
    main()
