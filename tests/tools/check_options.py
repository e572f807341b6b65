"""Runs one support tool as `check_options.py TOOL [ARG...]` with --help, -h and an option it
does not know, each in an empty working folder: help is a usage text on standard output with exit
0, an unknown option a message with a non-zero exit, and neither leaves anything behind (an option
taken for a path would become a folder or a file)."""
import os
import subprocess
import sys
import tempfile


def run(command, args):
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, XDG_RUNTIME_DIR=work, XDG_CONFIG_HOME=work, HOME=work, TMPDIR=work)
        result = subprocess.run(command + args, cwd=work, env=env, capture_output=True,
                                text=True, timeout=60)
        return result, sorted(os.listdir(work))


def main(command):
    failures = []
    for option in ("--help", "-h"):
        result, left = run(command, [option])
        if result.returncode != 0:
            failures.append(f"{option}: exit {result.returncode}, not 0")
        if "usage:" not in result.stdout:
            failures.append(f"{option}: no usage text on standard output: {result.stdout[:200]!r}")
        if left:
            failures.append(f"{option}: left {left}")
    for option in ("--no-such-option", "-q"):
        result, left = run(command, [option, "folder"])
        if result.returncode == 0:
            failures.append(f"{option}: exit 0")
        if option not in result.stderr:
            failures.append(f"{option}: the error output does not name it: {result.stderr[:200]!r}")
        if left:
            failures.append(f"{option}: left {left}")
    for failure in failures:
        print(f"{' '.join(command)} {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
