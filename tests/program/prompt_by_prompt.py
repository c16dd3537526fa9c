#!/usr/bin/env python3
"""Runs the program as a script drives it, through a pipe: each reply is
written only once its prompt has arrived, and the first prompt must arrive
before anything is written. A dialogue whose next prompt does not arrive in
time is a stall. Prints the count of stalls and exits 1 if there was one.

Usage: prompt_by_prompt.py [--dialogues N] [--timeout SECONDS] COMMAND...
(each of the dialogues below N times)
(for instance `wine matinv.exe`, whose standard input is then a Linux pipe)
"""
import argparse
import os
import selectors
import subprocess
import sys
import time

# Each dialogue: its prompts and the reply sent once each has arrived. A
# reply of nan or infinity without a line feed after it: scanf does not look
# past either word, so neither may the program before its next prompt.
DIALOGUES = {
    "one reply a line": [
        ("Enter the dimension of matrix : ", "2\n"),
        ("A[1,1] = ", "4\n"),
        ("A[1,2] = ", "7\n"),
        ("A[2,1] = ", "2\n"),
        ("A[2,2] = ", "6\n"),
        ("###### end of inverse matrix ######", "\n"),
    ],
    "nan, then nothing": [
        ("Enter the dimension of matrix : ", "2\n"),
        ("A[1,1] = ", "nan"),
        ("A[1,2] = ", " 7\n"),
        ("A[2,1] = ", "2 6\n"),
        ("###### end of inverse matrix ######", "\n"),
    ],
    "infinity, then nothing": [
        ("Enter the dimension of matrix : ", "1\n"),
        ("A[1,1] = ", "infinity"),
        ("###### end of inverse matrix ######", "\n"),
    ],
}


def await_text(program, selector, output, start, text, timeout):
    """Reads the program's output into `output` until `text` stands after
    `start`; returns where it ends, or None when the time runs out."""
    deadline = time.monotonic() + timeout
    while True:
        found = output.find(text.encode(), start)
        if found >= 0:
            return found + len(text)
        left = deadline - time.monotonic()
        if left <= 0 or not selector.select(left):
            return None
        chunk = os.read(program.stdout.fileno(), 4096)
        if not chunk:
            return None
        output.extend(chunk)


def one_dialogue(command, steps, timeout):
    """Returns None when the dialogue ran to its end with status 0, else
    what went wrong."""
    program = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    selector = selectors.DefaultSelector()
    selector.register(program.stdout, selectors.EVENT_READ)
    output = bytearray()
    position = 0
    try:
        for prompt, reply in steps:
            position = await_text(program, selector, output, position, prompt, timeout)
            if position is None:
                return "stalled before %r" % prompt
            program.stdin.write(reply.encode())
            program.stdin.flush()
        program.stdin.close()
        status = program.wait(timeout)
        return None if status == 0 else "ended with status %d" % status
    except subprocess.TimeoutExpired:
        return "did not end"
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
        selector.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dialogues", type=int, default=1)
    parser.add_argument("--timeout", type=float, default=20.0,
                        help="seconds to wait for each prompt")
    parser.add_argument("command", nargs="+")
    arguments = parser.parse_args()
    failures = 0
    for number in range(1, arguments.dialogues + 1):
        for name, steps in DIALOGUES.items():
            problem = one_dialogue(arguments.command, steps, arguments.timeout)
            if problem is not None:
                failures += 1
                print("dialogue %d, %s: %s" % (number, name, problem))
    print("stalls: %d of %d dialogues" % (failures, arguments.dialogues * len(DIALOGUES)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
