#!/usr/bin/env python3
"""Runs vqd-tool against simulated processors that fail at every request
position, and checks what each exit code claims against the processor's
memory afterwards.

  scripts/fault-sweep.py [BUILD_DIR] [--jobs N] [--last N] [--kills N]

For each command (status, pull, push of a single preset and of a whole
machine, eq import) and each fault (the request refused, no answer from it
on, unplugged after it, frozen after it as a stopped process) at every
request number 1..LAST, one run:
  exit 0      the command owes nothing more: the same command run again on a
              faultless processor leaves its memory byte for byte as it is
              (otherwise: a false success);
  exit 1, 5   nothing was written: the memory is as it was (otherwise: a
              false "as it was");
  exit 6      part-way, said so;
  no exit     within the hang bound: a hang.
Then random kills and stops of the simulator during pushes, and firmware
flashes with the loader silent or frozen at each step. Prints one table of
runs and outcomes. Most of a run waits out a request limit, so runs go
side by side (--jobs, default 8).
"""
import argparse
import collections
import concurrent.futures
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HANG_S = 90
LIMIT_MS = "400"
LOADER_SECOND_MS = "50"


def write_fixtures(folder):
    """A single preset, a whole machine, a filter list and a firmware file."""
    # The tool writes the preset files itself from the simulator's memory, so
    # that they are files it would send; a pull from a tuned simulator gives them.
    with open(os.path.join(folder, "filters.txt"), "w") as f:
        f.write("Filter 1: ON PK Fc 105 Hz Gain 6.4 dB Q 0.70\n"
                "Filter 2: ON PK Fc 3150 Hz Gain -4.2 dB Q 2.31\n"
                "Filter 3: ON HP Fc 63 Hz\n")
    with open(os.path.join(folder, "panel.bin"), "wb") as f:
        f.write(b"WPAN123456")


class Bench:
    def __init__(self, build, root):
        self.tool = os.path.join(build, "tools", "vqd-tool")
        self.sim = os.path.join(build, "sim", "vqd-sim")
        self.root = root
        self.counter = 0

    def folder(self):
        self.counter += 1
        path = os.path.join(self.root, "run%05d" % self.counter)
        os.makedirs(os.path.join(path, "rt"), mode=0o700)
        return path

    def env(self, folder):
        env = dict(os.environ)
        env.update(VQD_TRANSPORT="sim", XDG_RUNTIME_DIR=os.path.join(folder, "rt"),
                   XDG_CONFIG_HOME=os.path.join(folder, "config"), HOME=folder,
                   VQD_REQUEST_LIMIT_MS=LIMIT_MS, VQD_UPGRADE_SECOND_MS=LOADER_SECOND_MS)
        return env

    def start_sim(self, folder, faults=()):
        p = subprocess.Popen([self.sim, "--name", "r260", "--state", os.path.join(folder, "state"),
                              "--restart-ms", "100"] + list(faults),
                             env=self.env(folder), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        p.stdout.readline()  # serving ...
        return p

    @staticmethod
    def stop_sim(p):
        try:
            p.send_signal(signal.SIGCONT)
            p.terminate()
            p.wait(10)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            p.kill()
            p.wait()

    def run_tool(self, folder, args, timeout=HANG_S):
        start = time.monotonic()
        try:
            r = subprocess.run([self.tool] + args, env=self.env(folder), capture_output=True,
                               timeout=timeout, text=True)
            return r.returncode, r.stderr, time.monotonic() - start
        except subprocess.TimeoutExpired:
            return None, "hung", time.monotonic() - start


def state_of(folder):
    with open(os.path.join(folder, "state"), "rb") as f:
        return f.read()


def command_line(folder, command):
    return {
        "status": ["status"],
        "pull": ["pull", os.path.join(folder, "pulled.jsah")],
        "push .jssh": ["push", os.path.join(folder, "tuned.jssh")],
        "push .jsah": ["push", os.path.join(folder, "tuned.jsah")],
        "eq import": ["eq", "import", "--channel", "2", os.path.join(folder, "filters.txt")],
    }[command]


def prepare(bench, fixtures):
    """The files to push: a tuned simulator pulled, so they differ from the factory memory."""
    folder = bench.folder()
    sim = bench.start_sim(folder)
    for args in (["eq", "import", "--channel", "3", os.path.join(fixtures, "filters.txt")],
                 ["pull", os.path.join(fixtures, "tuned.jsah")]):
        code, err, _ = bench.run_tool(folder, args)
        if code != 0:
            sys.exit("fault-sweep: could not prepare the files: " + err)
    bench.stop_sim(sim)


def one_run(bench, fixtures, command, fault, n):
    folder = bench.folder()
    for name in os.listdir(fixtures):
        shutil.copy(os.path.join(fixtures, name), folder)
    sim = bench.start_sim(folder)
    bench.stop_sim(sim)
    before = state_of(folder)
    flag = {"refused": ["--reject-every", str(n)], "silent": ["--silent-after", str(n - 1)],
            "unplugged": ["--unplug-after", str(n)], "frozen": ["--freeze-after", str(n)]}[fault]
    sim = bench.start_sim(folder, flag)
    args = command_line(folder, command)
    code, err, took = bench.run_tool(folder, args)
    bench.stop_sim(sim)
    after = state_of(folder)
    pulled = os.path.exists(os.path.join(folder, "pulled.jsah"))
    verdict = "ok"
    if code is None:
        verdict = "hang"
    elif code == 0:
        if command == "pull" and not pulled:
            verdict = "false success"
        elif command not in ("status", "pull"):
            sim = bench.start_sim(folder)
            again, _, _ = bench.run_tool(folder, args)
            bench.stop_sim(sim)
            if again != 0 or state_of(folder) != after:
                verdict = "false success"
    elif code in (1, 5):
        if after != before or pulled:
            verdict = "false 'as it was'"
    elif code == 6:
        if "again" not in err:
            verdict = "partial not said"
    elif code != 3:
        verdict = "unexpected exit %d" % code
    shutil.rmtree(folder, ignore_errors=True)
    return command, fault, n, code, verdict, took, err.strip().splitlines()[-1:] if err else []


def kill_run(bench, fixtures, seed):
    """A push while the simulator is killed or stopped at a random moment."""
    rng = random.Random(seed)
    folder = bench.folder()
    for name in os.listdir(fixtures):
        shutil.copy(os.path.join(fixtures, name), folder)
    sim = bench.start_sim(folder)
    command = rng.choice(["push .jssh", "push .jsah", "pull", "status"])
    how = rng.choice(["kill", "stop"])
    p = subprocess.Popen([bench.tool] + command_line(folder, command), env=bench.env(folder),
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    time.sleep(rng.uniform(0.0, 1.0))
    sim.send_signal(signal.SIGKILL if how == "kill" else signal.SIGSTOP)
    try:
        code = p.wait(HANG_S)
        verdict = "ok"
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
        code, verdict = None, "hang"
    bench.stop_sim(sim)
    if code == 0 and command.startswith("push"):
        # Done means done: the same push on the processor as it was left changes nothing.
        after = state_of(folder)
        sim = bench.start_sim(folder)
        again, _, _ = bench.run_tool(folder, command_line(folder, command))
        bench.stop_sim(sim)
        if again != 0 or state_of(folder) != after:
            verdict = "false success"
    shutil.rmtree(folder, ignore_errors=True)
    return "%s, sim %sed" % (command, how), code, verdict


def flash_run(bench, fixtures, fault, step):
    """A firmware flash whose loader hangs at an upgrade step, or whose
    processor freezes after a request (of the backup's reads, or of the upgrade)."""
    folder = bench.folder()
    for name in os.listdir(fixtures):
        shutil.copy(os.path.join(fixtures, name), folder)
    flag = ["--loader-silent-at", str(step)] if fault == "loader silent" else ["--freeze-after", str(step)]
    sim = bench.start_sim(folder, flag)
    args = ["firmware", "flash", os.path.join(folder, "panel.bin")]
    if fault != "frozen during the backup":
        args.append("--no-backup")
    code, err, took = bench.run_tool(folder, args)
    bench.stop_sim(sim)
    verdict = "hang" if code is None else "ok"
    if code == 0 and "Firmware update completed" not in err:
        verdict = "false success"
    if code == 0 and fault == "frozen during the backup":
        verdict = "false success"
    shutil.rmtree(folder, ignore_errors=True)
    return fault, step, code, verdict, took


def backup_race(bench, fixtures):
    """Two firmware upgrades of two processors started at once, backups into one
    documents folder: both backups are kept, under names of their own."""
    folder = bench.folder()
    for name in os.listdir(fixtures):
        shutil.copy(os.path.join(fixtures, name), folder)
    sims = []
    for name in ("a", "b"):
        p = subprocess.Popen([bench.sim, "--name", name, "--restart-ms", "100"], env=bench.env(folder),
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        p.stdout.readline()
        sims.append(p)
    runs = [subprocess.Popen([bench.tool, "firmware", "flash", os.path.join(folder, "panel.bin"), "--device",
                              "sim:" + name], env=bench.env(folder), stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True) for name in ("a", "b")]
    codes = [r.wait(HANG_S) for r in runs]
    for p in sims:
        bench.stop_sim(p)
    documents = os.path.join(folder, "Documents")
    backups = [f for f in os.listdir(documents) if f.endswith(".jsah")] if os.path.isdir(documents) else []
    private = all((os.stat(os.path.join(documents, f)).st_mode & 0o077) == 0 for f in backups)
    shutil.rmtree(folder, ignore_errors=True)
    return codes, len(backups), private


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--jobs", type=int, default=8)
    parser.add_argument("--last", type=int, default=130)
    parser.add_argument("--kills", type=int, default=60)
    a = parser.parse_args()
    root = tempfile.mkdtemp(prefix="vqd-fault-sweep-")
    fixtures = os.path.join(root, "fixtures")
    os.makedirs(fixtures)
    write_fixtures(fixtures)
    bench = Bench(os.path.abspath(a.build), root)
    prepare(bench, fixtures)
    # The single preset file: made from the pulled machine by the tool's own reader and writer.
    dump = subprocess.run([bench.tool, "preset", "dump", os.path.join(fixtures, "tuned.jsah")],
                          capture_output=True, text=True)
    doc_path = os.path.join(fixtures, "doc.json")
    with open(doc_path, "w") as f:
        f.write(dump.stdout)
    single = subprocess.run([sys.executable, "-c", SINGLE_FROM_WHOLE, doc_path], capture_output=True, text=True)
    with open(doc_path, "w") as f:
        f.write(single.stdout)
    subprocess.run([bench.tool, "preset", "pack", doc_path, os.path.join(fixtures, "tuned.jssh")], check=True)
    os.remove(doc_path)

    started = time.monotonic()
    # "Silent from 1" would be --silent-after 0, which is no fault at all.
    tasks = [(c, f, n) for c in ("status", "pull", "push .jssh", "push .jsah", "eq import")
             for f in ("refused", "silent", "unplugged", "frozen") for n in range(1, a.last + 1)
             if not (f == "silent" and n == 1)]
    table = collections.defaultdict(collections.Counter)
    bad = []
    longest = 0.0
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for command, fault, n, code, verdict, took, last in pool.map(
                lambda t: one_run(bench, fixtures, *t), tasks):
            table[(command, fault)][code] += 1
            table[(command, fault)][verdict] += 0 if verdict == "ok" else 1
            longest = max(longest, took)
            if verdict != "ok":
                bad.append((command, fault, n, code, verdict, last))
        kills = list(pool.map(lambda s: kill_run(bench, fixtures, s), range(a.kills)))
        flashes = list(pool.map(lambda t: flash_run(bench, fixtures, *t),
                                [("loader silent", s) for s in range(49, 60)] +
                                [("frozen in the upgrade", n) for n in range(1, 12)] +
                                [("frozen during the backup", n) for n in range(1, 100, 7)]))
    print("| command | fault | runs | exit codes | false success | false 'as it was' | hangs |")
    print("|---|---|---|---|---|---|---|")
    for (command, fault), counts in sorted(table.items()):
        codes = ", ".join("%s: %d" % (k if k is not None else "none", v) for k, v in sorted(
            ((k, v) for k, v in counts.items() if not isinstance(k, str)), key=lambda kv: (kv[0] is None, kv[0])))
        runs = sum(v for k, v in counts.items() if not isinstance(k, str))
        print("| %s | %s | %d | %s | %d | %d | %d |" % (command, fault, runs, codes, counts["false success"],
                                                        counts["false 'as it was'"], counts[None]))
    kill_codes = collections.Counter(code for _, code, _ in kills)
    print("| kill/stop during a run | random | %d | %s | %d | - | %d |" % (
        len(kills), ", ".join("%s: %d" % kv for kv in sorted(kill_codes.items(), key=str)),
        sum(1 for _, _, v in kills if v == "false success"), sum(1 for _, _, v in kills if v == "hang")))
    for kind in ("loader silent", "frozen in the upgrade", "frozen during the backup"):
        runs = [f for f in flashes if f[0] == kind]
        codes = collections.Counter(f[2] for f in runs)
        print("| firmware flash | %s | %d | %s | %d | - | %d |" % (
            kind, len(runs), ", ".join("%s: %d" % kv for kv in sorted(codes.items(), key=str)),
            sum(1 for f in runs if f[3] == "false success"), sum(1 for f in runs if f[3] == "hang")))
        longest = max([longest] + [f[4] for f in runs])
    races = [backup_race(bench, fixtures) for _ in range(5)]
    lost = sum(1 for codes, count, _ in races if codes == [0, 0] and count != 2)
    print("| two firmware upgrades at once | backups into one folder | %d | %s | - | - | 0 |" % (
        len(races), ", ".join("%d/%d backups%s" % (count, 2, "" if private else ", not private")
                              for _, count, private in races)))
    print("\nlongest run: %.1f s; whole sweep: %.0f s" % (longest, time.monotonic() - started))
    for b in bad:
        print("BAD:", *b)
    shutil.rmtree(root, ignore_errors=True)
    bad_races = lost or not all(private for _, _, private in races)
    return 1 if bad or bad_races or any(v != "ok" for _, _, v in kills) or any(f[3] != "ok" for f in flashes) else 0


# Turns a dumped whole-machine document into a single-preset one: the
# current program (the first group) alone, without the system record.
SINGLE_FROM_WHOLE = r"""
import json, sys
doc = json.load(open(sys.argv[1]))
doc["fileType"] = "single"
doc["data"] = doc["data"][0]
doc.pop("system", None)
print(json.dumps(doc))
"""

if __name__ == "__main__":
    sys.exit(main())
