#!/usr/bin/env python3
"""Runs every example the documents show and compares what it prints.

An example is a command and what it prints, byte for byte:
  - README.md: fenced ```console blocks; each "$ " line is a command;
  - the manual: the examples of EXAMPLES as man renders the page (groff
    where man is missing, with man's squeezing of empty lines), where an
    empty line may be a no-break space, as one squeezed would be lost, and
    no line shows its trailing spaces;
  - README-windows.txt: indented blocks whose lines start with a cmd or
    PowerShell prompt ("C:\\matinv> ", "PS C:\\matinv> "), run on the file
    whose contents an indented block after "matrix.txt:" shows.
The lines after a command, up to the next one, are what it prints: standard
output and standard error as a terminal shows them, the next prompt on a
line of its own. "$ echo $?" prints the status of the command before it.
A command that starts the program alone ("$ matinv") runs at a terminal:
the text after each prompt in the lines shown is typed once that prompt
has arrived, and Enter once the closing line has.

Usage: check_examples.py PROGRAM DOCUMENT...
"""

import os
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

PROMPT = re.compile(r"^(Enter the dimension of matrix : |A\[\d+,\d+\] = )(.+)$")
CLOSING_LINE = "###### end of inverse matrix ######"
TIMEOUT = 10.0


def markdown_examples(text):
    """The ```console blocks, those indented in a list item too."""
    blocks = re.findall(r"^( *)```console\n(.*?)^\1```$", text, re.S | re.M)
    return [[line[len(indent):] for line in block.splitlines()] for indent, block in blocks]


def render_manual(path):
    """The page as man shows it in a UTF-8 locale, formatting undone."""
    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="200")
    env.pop("MAN_KEEP_FORMATTING", None)
    if shutil.which("man"):
        command = ["man", "-l", path]
    elif shutil.which("groff"):
        command = ["groff", "-man", "-Tutf8", "-rLL=200n", "-P-cbou", path]
    else:
        raise SystemExit("matinv.1: neither man nor groff is here to render the page")
    done = subprocess.run(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          check=True, timeout=TIMEOUT)
    text = done.stdout.decode("utf-8")
    text = re.sub(r"\x1b\[[0-9;]*m", "", re.sub(r".\x08", "", text))
    # man squeezes runs of empty lines into one; groff alone does not.
    return re.sub(r"\n\n\n+", "\n\n", text)


def manual_examples(text):
    """The indented blocks of EXAMPLES that hold a command."""
    section = re.split(r"^EXAMPLES\n", text, flags=re.M)[1]
    section = re.split(r"^\S", section, flags=re.M)[0]
    lines = section.replace("\u00a0", "").splitlines()
    indent = min(len(line) - len(line.lstrip()) for line in lines if line.lstrip().startswith("$ "))
    blocks = []
    block = []
    for line in lines + ["<end>"]:
        if line.startswith(" " * indent) or (line == "" and block):
            block.append(line[indent:])
            continue
        while block and block[-1] == "":
            block.pop()
        if block:
            blocks.append(block)
        block = []
    return blocks


def windows_examples(text):
    """Turns the Windows prompts into commands of this shell."""
    blocks = []
    files = {}
    lines = text.splitlines()
    i = 0
    while i < len(lines):
        if not lines[i].startswith("    "):
            i += 1
            continue
        start = i
        # An empty line within the output is indented too; one that is not
        # ends the block.
        while i < len(lines) and lines[i].startswith("    "):
            i += 1
        block = [line[4:] for line in lines[start:i]]
        heading = lines[start - 2] if start >= 2 else ""
        if heading.endswith("matrix.txt:"):
            files["matrix.txt"] = "\n".join(block) + "\n"
            continue
        commands = []
        for line in block:
            cmd = re.match(r"^C:\\matinv> matinv\.exe(.*) < (\S+)$", line)
            power = re.match(r"^PS C:\\matinv> Get-Content (\S+) \| \.\\matinv\.exe(.*)$", line)
            # A file named: the same in cmd and PowerShell.
            named = re.match(r"^(?:PS )?C:\\matinv> (?:\.\\)?matinv\.exe((?: \S+)*)$", line)
            if cmd:
                commands.append(f"$ matinv{cmd.group(1)} < {cmd.group(2)}")
            elif power:
                commands.append(f"$ matinv{power.group(2)} < {power.group(1)}")
            elif named:
                commands.append(f"$ matinv{named.group(1)}")
            elif re.match(r"^(PS )?C:\\", line):
                raise SystemExit(f"README-windows.txt: no way to run {line!r}")
            else:
                commands.append(line)
        if any(line.startswith("$ ") for line in commands):
            blocks.append(commands)
    return blocks, files


def split_commands(block, where):
    examples = []
    for line in block:
        if line.startswith("$ "):
            examples.append((line[2:], []))
        elif not examples:
            raise SystemExit(f"{where}: output before any command: {line!r}")
        else:
            examples[-1][1].append(line)
    return examples


def run_in_shell(program_dir, command, folder):
    env = dict(os.environ, PATH=program_dir + os.pathsep + os.environ["PATH"], LC_ALL="C")
    done = subprocess.run(["bash", "-c", "{ " + command + "\n} 2>&1"], cwd=folder, env=env,
                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, timeout=TIMEOUT)
    return done.stdout.decode("utf-8", "replace"), done.returncode


def run_at_terminal(program, expected_lines):
    """Types the replies that the lines show after each prompt."""
    replies = [m.group(2) + "\n" for m in map(PROMPT.match, expected_lines) if m]
    replies.append("\n")  # the Enter the closing line waits for
    pid, master = pty.fork()
    if pid == 0:
        os.execv(program, [program])
    shown = ""
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.2)
        if ready:
            try:
                chunk = os.read(master, 4096)
            except OSError:
                break
            if not chunk:
                break
            shown += chunk.decode("utf-8", "replace").replace("\r\n", "\n")
            continue
        # Nothing more for now: the program waits for a reply.
        if replies and (re.search(r"(: |= )$", shown) or shown.endswith(CLOSING_LINE)):
            os.write(master, replies.pop(0).encode())
    os.close(master)
    _, status = os.waitpid(pid, 0)
    return shown, os.waitstatus_to_exitcode(status)


def check(program, where, block, files, trailing_blanks_shown=True):
    failures = 0
    status = 0
    with tempfile.TemporaryDirectory() as folder:
        for name, contents in files.items():
            with open(os.path.join(folder, name), "w", encoding="utf-8") as file:
                file.write(contents)
        for command, lines in split_commands(block, where):
            expected = "".join(line + "\n" for line in lines)
            if command == "echo $?":
                printed = f"{status}\n"
            elif command == "matinv":
                printed, status = run_at_terminal(program, lines)
            else:
                printed, status = run_in_shell(os.path.dirname(program), command, folder)
            if printed and not printed.endswith("\n"):
                printed += "\n"  # the next prompt starts a line of its own
            if not trailing_blanks_shown:
                printed = re.sub(r" +\n", "\n", printed)
            if printed != expected:
                failures += 1
                print(f"{where}: $ {command}\n--- shown\n{expected}--- printed\n{printed}---")
    return failures


def main():
    program = os.path.abspath(sys.argv[1])
    failures = 0
    examples = 0
    for document in sys.argv[2:]:
        with open(document, encoding="utf-8") as file:
            text = file.read()
        name = os.path.basename(document)
        files = {}
        if name.endswith(".md"):
            blocks = markdown_examples(text)
        elif name.endswith(".1"):
            blocks = manual_examples(render_manual(document))
        else:
            blocks, files = windows_examples(text)
        if not blocks:
            print(f"{name}: no examples found")
            failures += 1
        for block in blocks:
            examples += sum(line.startswith("$ ") for line in block)
            failures += check(program, name, block, files, not name.endswith(".1"))
    print(f"{examples} commands run, {failures} differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
