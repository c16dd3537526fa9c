#!/usr/bin/env python3
"""Measures whole runs of matinv on an n x n matrix (20 x 20 unless told)
read from a file or a pipe.

Side by side in one run: instructions (callgrind), page faults and wall
time of matinv, of the plain scanf/printf yardstick in plain_stdio.c, and
of cat, the floor
of a program that only copies its input, with the input read from a file
and piped in by cat; and, where strace is installed, the write calls of a
piped run. Prints the ratios. Then the instructions and page faults of
each matinv, without an option and with --exact, on a well-conditioned
and an ill-conditioned matrix (condition number about 1e8, nine
significant digits), where the exact inverse decides the digits.

    python3 bench/measure_run.py [path/to/matinv ...] [--rounds N] [--dimension N]

Several builds of matinv given at once are measured side by side.
"""
import argparse
import os
import random
import re
import shutil
import statistics
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
CAT = shutil.which("cat")


def write_input(path, n=20, seed=20261215):
    """A well-conditioned matrix, one element per line, and a last empty line."""
    rng = random.Random(seed)
    lines = [str(n)]
    for i in range(n):
        for j in range(n):
            lines.append("%.4f" % (rng.uniform(-10, 10) + (40 if i == j else 0)))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n\n")


def write_ill_conditioned_input(path, n=20, seed=20261216):
    """U diag(logspace(0, -8, n)) V^T 10 with random orthogonal U and V, each
    element written with nine significant digits."""
    rng = random.Random(seed)

    def orthogonal():
        rows = []
        while len(rows) < n:
            v = [rng.gauss(0.0, 1.0) for _ in range(n)]
            for q in rows:
                dot = sum(a * b for a, b in zip(v, q))
                v = [a - dot * b for a, b in zip(v, q)]
            norm = sum(a * a for a in v) ** 0.5
            rows.append([a / norm for a in v])
        return rows

    u = orthogonal()
    v = orthogonal()
    sigma = [10.0 ** (-8.0 * k / (n - 1)) for k in range(n)]
    lines = [str(n)]
    for i in range(n):
        for j in range(n):
            value = 10.0 * sum(u[i][k] * sigma[k] * v[j][k] for k in range(n))
            lines.append("%.9g" % value)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n\n")


def instructions(command, input_path):
    with tempfile.NamedTemporaryFile() as out, open(input_path) as stdin:
        result = subprocess.run(
            ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out.name] + command,
            stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return int(re.search(r"Collected : (\d+)", result.stderr).group(1))


def takes_exact(command):
    """Whether this build of matinv knows --exact (earlier ones refuse it, status 4)."""
    result = subprocess.run(command + ["--exact"], input="0\n\n", text=True,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return result.returncode != 4


def spawn_seconds(command, input_path, faults=None):
    """Wall time from spawning `command` to its exit, stdin from the file;
    appends the run's page faults to `faults` where given."""
    stdin = os.open(input_path, os.O_RDONLY)
    devnull = os.open(os.devnull, os.O_WRONLY)
    try:
        start = time.perf_counter_ns()
        pid = os.posix_spawn(command[0], command, os.environ,
                             file_actions=[(os.POSIX_SPAWN_DUP2, stdin, 0),
                                           (os.POSIX_SPAWN_DUP2, devnull, 1),
                                           (os.POSIX_SPAWN_DUP2, devnull, 2)])
        usage = os.wait4(pid, 0)[2]
        seconds = (time.perf_counter_ns() - start) / 1e9
        if faults is not None:
            faults.append(usage.ru_minflt)
        return seconds
    finally:
        os.close(stdin)
        os.close(devnull)


def spawn_piped_seconds(command, input_path):
    """Wall time of `cat input | command`, from spawning both to their exit."""
    stdin = os.open(input_path, os.O_RDONLY)
    devnull = os.open(os.devnull, os.O_WRONLY)
    read_end, write_end = os.pipe()
    try:
        start = time.perf_counter_ns()
        feeder = os.posix_spawn(CAT, [CAT], os.environ,
                                file_actions=[(os.POSIX_SPAWN_DUP2, stdin, 0),
                                              (os.POSIX_SPAWN_DUP2, write_end, 1),
                                              (os.POSIX_SPAWN_CLOSE, read_end)])
        pid = os.posix_spawn(command[0], command, os.environ,
                             file_actions=[(os.POSIX_SPAWN_DUP2, read_end, 0),
                                           (os.POSIX_SPAWN_DUP2, devnull, 1),
                                           (os.POSIX_SPAWN_CLOSE, write_end)])
        os.close(read_end)
        os.close(write_end)
        read_end = write_end = None
        os.waitpid(feeder, 0)
        os.waitpid(pid, 0)
        return (time.perf_counter_ns() - start) / 1e9
    finally:
        for fd in (stdin, devnull, read_end, write_end):
            if fd is not None:
                os.close(fd)


def piped_write_calls(command, input_path):
    """The write calls `command` makes when its input is piped in by cat."""
    with tempfile.NamedTemporaryFile() as trace:
        cat = subprocess.Popen([CAT, input_path], stdout=subprocess.PIPE)
        subprocess.run(["strace", "-qq", "-e", "trace=write", "-o", trace.name] + command,
                       stdin=cat.stdout, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        cat.stdout.close()
        cat.wait()
        with open(trace.name) as lines:
            return sum(1 for line in lines if line.startswith("write("))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("matinv", nargs="*", default=[os.path.join(HERE, "..", "build", "release",
                                                                    "dialogue", "matinv")])
    parser.add_argument("--rounds", type=int, default=400)
    parser.add_argument("--dimension", type=int, default=20, choices=range(1, 21),
                        metavar="N", help="the matrix's dimension, 1 to 20")
    args = parser.parse_args()
    n = args.dimension

    with tempfile.TemporaryDirectory() as work:
        input_path = os.path.join(work, "matrix.txt")
        write_input(input_path, n)
        plain = os.path.join(work, "plain_stdio")
        subprocess.run(["cc", "-O2", "-o", plain, os.path.join(HERE, "plain_stdio.c")], check=True)
        commands = {}
        for index, path in enumerate(args.matinv):
            commands["matinv" if index == 0 else "matinv #%d" % (index + 1)] = [os.path.abspath(path)]
        commands.update({
            "plain scanf/printf": [plain],
            "cat (floor)": [CAT],
        })
        for name, command in commands.items():
            if name.startswith("matinv #"):
                print("%s: %s" % (name, command[0]))

        print("instructions (callgrind), %d x %d from a file:" % (n, n))
        counts = {name: instructions(cmd, input_path) for name, cmd in commands.items()}
        for name, count in counts.items():
            print("  %-20s %10d   %.3f x plain" % (name, count, count / counts["plain scanf/printf"]))

        # A page touched for the first time costs the kernel a fault, which
        # on some machines outweighs many thousands of instructions.
        print("page faults, %d x %d from a file (median of 20 runs):" % (n, n))
        for name, command in commands.items():
            faults = []
            for _ in range(20):
                spawn_seconds(command, input_path, faults)
            print("  %-20s %4d" % (name, statistics.median(faults)))

        if shutil.which("strace"):
            print("write calls, %d x %d piped in by cat:" % (n, n))
            for name, command in commands.items():
                print("  %-20s %4d" % (name, piped_write_calls(command, input_path)))

        # Where the exact inverse runs: on request, and where the digits of
        # an ill-conditioned inverse need it.
        ill_path = os.path.join(work, "ill_conditioned.txt")
        write_ill_conditioned_input(ill_path, n)
        variants = {}
        for name, command in commands.items():
            if name.startswith("matinv"):
                variants[name] = command
                if takes_exact(command):
                    variants[name + " --exact"] = command + ["--exact"]
        for label, path in (("well-conditioned", input_path), ("ill-conditioned", ill_path)):
            print("instructions and page faults (median of 20 runs), %d x %d %s, from a file:"
                  % (n, n, label))
            for name, command in variants.items():
                faults = []
                for _ in range(20):
                    spawn_seconds(command, path, faults)
                print("  %-28s %10d   %4d" % (name, instructions(command, path),
                                               statistics.median(faults)))

        print("wall time, %d x %d, median of %d interleaved rounds (file; piped in by cat):"
              % (n, n, args.rounds))
        runs = {"file": spawn_seconds, "piped": spawn_piped_seconds}
        samples = {(name, run): [] for name in commands for run in runs}
        keys = list(samples)
        for _ in range(10):  # warm-up
            for name, run in keys:
                runs[run](commands[name], input_path)
        for _ in range(args.rounds):
            random.shuffle(keys)
            for name, run in keys:
                samples[(name, run)].append(runs[run](commands[name], input_path))
        for run in runs:
            floor = statistics.median(samples[("cat (floor)", run)])
            for name in commands:
                median = statistics.median(samples[(name, run)])
                print("  %-6s %-20s %8.3f ms   %.3f x cat" % (run, name, median * 1e3,
                                                             median / floor))


if __name__ == "__main__":
    main()
