"""Drives brackenmaw-sim line by line: send a command, read the dump it prints, act on what it shows."""

import atexit
import json
import os
import shutil
import subprocess
import sys
import tempfile

_folders = []


def new_docs():
    """A new empty documents folder, removed when the test ends."""
    folder = tempfile.mkdtemp(prefix="bm-e2e-")
    _folders.append(folder)
    return folder


atexit.register(lambda: [shutil.rmtree(f, ignore_errors=True) for f in _folders])


class Sim:
    def __init__(self, build_dir, *args, docs=None, log_to_file=False):
        """log_to_file: standard error goes to a file instead of a pipe, for long runs whose log
        would fill the pipe while nobody reads it."""
        self.docs = docs or new_docs()
        self.build_dir, self.args = build_dir, args
        exe = os.path.join(build_dir, "brackenmaw-sim")
        self.log_file = None
        err = subprocess.PIPE
        if log_to_file:
            self.log_file = tempfile.TemporaryFile(mode="w+")
            err = self.log_file
        self.proc = subprocess.Popen(
            [exe, "--docs", self.docs, *args],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=err, text=True)

    def log(self):
        """Standard error so far, when it goes to a file."""
        if self.log_file is None:
            return ""
        self.log_file.flush()
        self.log_file.seek(0)
        return self.log_file.read()

    def send(self, *lines):
        for line in lines:
            self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def dump(self):
        """Asks for a dump and returns it parsed; the harness flushes each one."""
        self.send("dump")
        line = self.proc.stdout.readline()
        if not line:
            self.fail("no dump line (harness ended?)")
        return json.loads(line)

    def finish(self):
        """Quits and returns (exit status, standard output left over, standard error)."""
        out, err = self.proc.communicate("quit\n", timeout=60)
        return self.proc.returncode, out, err if self.log_file is None else self.log()

    def saved_profile(self):
        """Quits, which must go cleanly, and starts again on the same folder: returns the profile
        that new start read, so what a test checks there is what the save file kept."""
        status, _, _ = self.finish()
        check(status == 0, "the harness ended with %d" % status)
        again = Sim(self.build_dir, *self.args, docs=self.docs)
        again.send("frames 1")
        saved = again.dump()["profile"]
        again.finish()
        return saved

    def fail(self, message):
        self.proc.kill()
        _, err = self.proc.communicate()
        if self.log_file is not None:
            err = self.log()
        sys.exit("FAIL: %s\n--- stderr ---\n%s" % (message, err[-4000:]))

    def image(self, state, file):
        for image in state["images"]:
            if image["file"] == file:
                return image
        return None

    def tap_image(self, state, file):
        image = self.image(state, file)
        if image is None:
            self.fail("no %s on screen; images: %s" % (file, [i["file"] for i in state["images"]]))
        x = (image["x1"] + image["x2"]) / 2
        y = (image["y1"] + image["y2"]) / 2
        self.send("tap %.2f %.2f" % (x, y))

    def settle(self, max_ms=3000):
        """Waits until no transition runs; returns the dump."""
        waited = 0
        state = self.dump()
        while state["transitioning"] and waited < max_ms:
            self.send("wait 100")
            waited += 100
            state = self.dump()
        return state


def check(condition, message):
    if not condition:
        sys.exit("FAIL: " + message)


def run_script(build_dir, script, *args):
    """Runs a whole script; returns (exit status, dumps, standard error)."""
    exe = os.path.join(build_dir, "brackenmaw-sim")
    docs = new_docs()
    proc = subprocess.run([exe, "--docs", docs, *args], input=script, capture_output=True, text=True, timeout=120)
    dumps = [json.loads(line) for line in proc.stdout.splitlines()] if proc.returncode == 0 else []
    return proc.returncode, dumps, proc.stderr, docs
