"""The installer's day, end to end: the real tuner, driven through the
accessibility bus as a screen reader or a test robot would, against the
simulated processor; after every step the requests the processor took are
compared with the frames that step must send.

Run by run.sh, which sets up the private display, buses and folders and
starts the simulator and the tuner. The steps build on each other (the
preset file holds the edits made before it, the replug reads back what was
written), so they run in order; naming steps on the command line runs those
and the ones they need.
"""

import os
import signal
import subprocess
import sys
import time
import traceback

from atspi_driver import E2EError, Tuner, checked, children, describe, role, wait_until
import frames as F

# ---------------------------------------------------------------------------
# The controls the steps use, by accessible name, and the texts they read.
#
# NAMES: key -> (accessible name, accessible role or None for any). Each
# control is found by its one name: a control without it fails the step.
# ---------------------------------------------------------------------------
NAMES = {
    "page home": ("Home page", "check box"),
    "page eq": ("EQ page", "check box"),
    "page delay": ("Delay page", "check box"),
    "page mixer": ("Mixer page", "check box"),
    "file menu": ("File menu", "push button"),
    "encryption": ("Data encryption", "push button"),
    "usb connection": ("USB connection", "check box"),
    "master volume": ("Master volume", "spin button"),
    "master mute": ("Master mute", "check box"),
    "main source bluetooth": ("Main source: Bluetooth", "check box"),
    "main source high level": ("Main source: Hi.Level", "check box"),
    "main attenuation": ("Main source attenuation", "spin button"),
    "ch1 band 5 gain": ("CH-1 band 5 gain", "spin button"),
    "ch1 gain": ("CH-1 channel gain", "spin button"),
    "ch1 delay ms": ("CH-1 delay (ms)", "spin button"),
    "ch3 aux1 level": ("AUX 1 to CH-3 level", "spin button"),
    # A two-way switch: "Call" on its left, "Save" on its right.
    "recall or store": ("Recall or store presets", None),
    "preset slot 3": ("Preset slot 3", "check box"),
}

# Each page button, and a control that only its page has.
PAGES = {
    "page home": "main source bluetooth",
    "page eq": "ch1 band 5 gain",
    "page delay": "ch1 delay ms",
    "page mixer": "ch3 aux1 level",
}

# What the tool shows, in English: menu entries, window titles, messages.
TEXTS = {
    "save preset entry": "Save as PC Preset",
    "load preset entry": "Load PC Preset",
    "file name box": "File name:",
    "saved tip": "Save as PC Preset Success",
    "slot name prompt": "Please enter the preset name",
    "disconnected": "USB disconnected!",
    "program": "Now sound effects: {}",
    "locked": "Data is encrypted",
    "password": "Password:",
    "password again": "Confirm password:",
    "ok": "OK",
    "store side": "Save",
}


def control(tuner, key, timeout=30):
    """The control `key` of NAMES, by its name."""
    name, role_ = NAMES[key]
    what = f"control {key!r}: {name!r}" + (f" ({role_})" if role_ else "")

    def find():
        named = tuner.find_all(lambda n: n.name == name and (role_ is None or role(n) == role_))
        if len(named) > 1:
            raise E2EError(f"{len(named)} controls are named {name!r}")
        return named[0] if named else None
    try:
        return wait_until(what, find, timeout)
    except E2EError as error:
        raise E2EError(f"{error}\n" + "\n".join(tuner.dump_windows())) from None


# ---------------------------------------------------------------------------
# The world the steps share.
# ---------------------------------------------------------------------------


class World:
    def __init__(self):
        self.work = os.environ["VQD_E2E_WORK"]
        self.pidfile = os.environ["VQD_E2E_PIDFILE"]
        self.sim_program = os.environ["VQD_E2E_SIM"]
        self.state = os.environ["VQD_E2E_STATE"]
        self.log = F.FrameLog(os.environ["VQD_E2E_LOG"])
        self.tuner = Tuner(int(self._read(f"{self.work}/tuner.pid")))
        # What the processor holds, as far as the steps changed it.
        self.master = dict(gain=27, attenuation=100)
        self.ch1_record31 = [1, 0, 0x58, 0x02, 0, 0, 0, 0]
        self.saved_preset = os.path.join(self.work, "e2e.jssh")
        self.program_blocks = None
        self.sim_process = None  # a simulator the steps started

    @staticmethod
    def _read(path):
        with open(path) as f:
            return f.read().strip()

    def sim_pid(self):
        return int(self._read(f"{self.work}/sim.pid"))

    def page(self, key):
        """Shows a page through its button's accessible action, as a screen
        reader would, and waits until the page's own controls show: a check
        mark alone would not tell that the page switched."""
        button = control(self.tuner, key)
        self.tuner.press(button)
        others = [control(self.tuner, other) for other in PAGES if other != key]
        wait_until(f"{key} alone checked", lambda: checked(button) and not any(map(checked, others)))
        control(self.tuner, PAGES[key])

    def act(self, gesture, expected, timeout=30):
        """Does `gesture` and checks the requests it caused."""
        mark = self.log.mark()
        gesture()
        return self.log.expect(mark, expected, timeout)

    def set_value(self, key, value, expected):
        node = control(self.tuner, key)
        sent = self.act(lambda: self.tuner.set_value(node, value), expected)
        wait_until(f"{key} showing {value}", lambda: self.tuner.value(node) == value)
        return sent

    def master_item(self, **changes):
        values = dict(self.master)
        values.update(changes)
        return F.master_item(gain=values["gain"], attenuation=values["attenuation"],
                             master_on=values.get("master_on", 1))

    def stop_sim(self):
        """Pulls the processor's cable: the simulator ends as on SIGTERM."""
        pid = self.sim_pid()
        os.killpg(pid, signal.SIGTERM)
        if self.sim_process is not None:
            self.sim_process.wait(timeout=30)
        else:  # run.sh's child, which run.sh reaps
            wait_until("the simulator gone", lambda: not os.path.exists(f"/proc/{pid}"))

    def start_sim(self):
        log = open(os.path.join(self.work, "sim.log"), "a")
        process = subprocess.Popen([self.sim_program, "--log", self.log.path, "--state", self.state],
                                   stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                   start_new_session=True)
        with open(self.pidfile, "a") as f:
            f.write(f"{process.pid}\n")
        with open(f"{self.work}/sim.pid", "w") as f:
            f.write(f"{process.pid}\n")
        self.sim_process = process


# ---------------------------------------------------------------------------
# The steps.
# ---------------------------------------------------------------------------


def step_connect(w):
    """The tuner finds the processor and reads it whole."""
    w.tuner.main_window()
    w.log.expect(0, F.connect_reads(), timeout=60)
    wait_until("the connection shown", lambda: checked(control(w.tuner, "usb connection")))
    volume = control(w.tuner, "master volume")
    wait_until("the factory master volume shown", lambda: w.tuner.value(volume) == 27)


def step_master_volume(w):
    """The master volume typed, and the master muted and unmuted."""
    w.set_value("master volume", 20, [F.master_item(gain=20)])
    w.master["gain"] = 20
    mute = control(w.tuner, "master mute")
    # Once by its accessible action, once with the pointer.
    w.act(lambda: w.tuner.press(mute), [w.master_item(master_on=0)])
    w.act(lambda: w.tuner.click(mute), [w.master_item(master_on=1)])


def step_home(w):
    """The Home page: the main source and its attenuation."""
    w.page("page home")
    bluetooth = control(w.tuner, "main source bluetooth")
    # System item 2: main source, mix source (none), then the factory 60, 60, 0, 0, 0, 2.
    w.act(lambda: w.tuner.press(bluetooth), [F.system_item(2, bytes([2, 255, 60, 60, 0, 0, 0, 2]))])
    high_level = control(w.tuner, "main source high level")
    wait_until("Bluetooth alone chosen", lambda: checked(bluetooth) and not checked(high_level))
    # A screen reader hears and sets what the box shows: 70 %, which the wire
    # carries as the attenuation code 30.
    w.set_value("main attenuation", 70, [w.master_item(attenuation=30)])
    w.master["attenuation"] = 30


def step_eq(w):
    """The EQ page: a band's gain and the channel gain of CH-1."""
    w.page("page eq")
    # Band 5 of CH-1: 50 Hz, gain code 620 (+2.0 dB), Q code 133; a sound edit renames the program.
    w.set_value("ch1 band 5 gain", 2.0,
                [F.output_record(0, 4, bytes([50, 0, 0x6C, 0x02, 133, 0, 0, 0])), F.CUSTOM_NAME])
    # Record 31: channel on, polarity, channel gain code (570: -3 dB), delay, EQ mode, link.
    w.ch1_record31[2:4] = [0x3A, 0x02]
    w.set_value("ch1 gain", -3, [F.output_record(0, 31, bytes(w.ch1_record31))])


def step_delay(w):
    """The Delay page: CH-1's delay in ms."""
    w.page("page delay")
    # The box shows ms, and so does its accessible value; the wire carries samples at 48 kHz: 5 ms is 240.
    w.ch1_record31[4:6] = [240, 0]
    w.set_value("ch1 delay ms", 5, [F.output_record(0, 31, bytes(w.ch1_record31))])


def step_mixer(w):
    """The Mixer page: the level of AUX 1 (input 8) in CH-3."""
    w.page("page mixer")
    # Record 34 holds inputs 8..15 of CH-3, which the factory routing feeds from 8, 12 and 14.
    w.set_value("ch3 aux1 level", 35,
                [F.output_record(2, 34, bytes([35, 0, 0, 0, 100, 0, 100, 0])), F.CUSTOM_NAME])


def _file_dialog(w, entry, path):
    """Chooses `entry` in the File menu and types `path` into the file dialog."""
    t = w.tuner
    t.menu_entry(control(t, "file menu"), entry)
    dialog = t.window_named(entry)
    name_box = t.find("the file name box", lambda n: role(n) == "text" and n.name == TEXTS["file name box"],
                      root=dialog)
    t.set_text(name_box, path)
    accept = t.find("the accept button", lambda n: role(n) == "push button" and n.name in ("Save", "Open"),
                    root=dialog)
    t.press(accept)
    wait_until("the file dialog gone", lambda: dialog not in t.windows())


def _tip(w, message):
    """The tool's tip window saying `message`, closed with its OK. It would go
    by itself after a while, but until it does it takes every click."""
    t = w.tuner
    tip = t.window_with(f"a tip saying {message!r}", lambda n: role(n) == "label" and n.name == message)
    try:
        t.press(t.find("the tip's OK", lambda n: role(n) == "push button" and n.name == TEXTS["ok"], root=tip))
    except Exception:
        if tip in t.windows():
            raise  # not merely gone by itself first
    wait_until("the tip gone", lambda: tip not in t.windows())


def step_preset_file(w):
    """A preset saved to a file and loaded back over a later edit."""
    w.page("page home")
    mark = w.log.mark()
    _file_dialog(w, TEXTS["save preset entry"], w.saved_preset)
    _tip(w, TEXTS["saved tip"])
    wait_until("the preset file written", lambda: os.path.getsize(w.saved_preset) > 0)
    # The program now goes by the file's name, on the processor too.
    F.compare(w.log.settled_since(mark, 1), [F.name_frame(0, b"e2e")])

    # An edit after the save: CH-1's delay to 10 ms.
    w.page("page delay")
    saved_record31 = bytes(w.ch1_record31)
    after = list(w.ch1_record31)
    after[4:6] = [0xE0, 0x01]  # 480 samples
    w.set_value("ch1 delay ms", 10, [F.output_record(0, 31, bytes(after))])

    # The load: master off, the twelve output blocks whole (296 bytes, data
    # id 0), master on, then the file's name as the current program's.
    mark = w.log.mark()
    _file_dialog(w, TEXTS["load preset entry"], w.saved_preset)
    sent = w.log.settled_since(mark, 15)
    if len(sent) != 15:
        raise E2EError(f"{len(sent)} requests, expected 15:\n" + "\n".join(sent))
    F.compare([sent[0], sent[13], sent[14]],
              [w.master_item(master_on=0), w.master_item(master_on=1), F.name_frame(0, b"e2e")])
    blocks = []
    for channel, line in enumerate(sent[1:13]):
        kind, group, cls, ident, data_id, payload = F.parse(line)
        if (kind, group, cls, ident, data_id, len(payload)) != (F.WRITE, 0, F.OUTPUT, channel, 0, 296):
            raise E2EError(f"block {channel}: {line[:40]}... is not output {channel}'s whole block")
        blocks.append(payload)
    # The file holds what was there at the save: the edits of the pages before.
    expect_bytes(blocks[0], 31 * 8, saved_record31, "CH-1 record 31 (gain, delay)")
    expect_bytes(blocks[0], 4 * 8, bytes([50, 0, 0x6C, 0x02, 133, 0, 0, 0]), "CH-1 band 5")
    expect_bytes(blocks[2], 34 * 8, bytes([35, 0, 0, 0, 100, 0, 100, 0]), "CH-3 mixer inputs 8..15")
    w.ch1_record31 = list(saved_record31)
    w.program_blocks = blocks
    w.page("page delay")
    ms = control(w.tuner, "ch1 delay ms")
    wait_until("CH-1's delay back at 5 ms", lambda: w.tuner.value(ms) == 5)


def expect_bytes(block, offset, wanted, what):
    got = bytes(block[offset:offset + len(wanted)])
    if got != wanted:
        raise E2EError(f"{what}: {got.hex()} at byte {offset}, expected {wanted.hex()}")


def step_store_slot(w):
    """The current program stored into slot 3 under a name."""
    t = w.tuner
    w.page("page home")
    # The recall/store switch has a side of each, "store" on the right.
    switch = control(t, "recall or store")
    sides = [c for c in children(switch) if c.name == TEXTS["store side"]]
    if len(sides) != 1:
        raise E2EError(f"{describe(switch)} has no one side named {TEXTS['store side']!r}: "
                       f"{[describe(c) for c in children(switch)]}")
    t.press(sides[0])
    wait_until("store chosen", lambda: checked(sides[0]))
    slot = control(t, "preset slot 3")
    mark = w.log.mark()
    t.click(slot)
    dialog = t.window_with("the name dialog", lambda n: n.name == TEXTS["slot name prompt"])
    t.set_text(t.find("the name box", lambda n: role(n) == "text", root=dialog), "E2E")
    t.press(t.named(TEXTS["ok"], "push button", root=dialog))
    # Slot name, current program name, the twelve blocks into the slot, then
    # system item 52 with the current preset number.
    sent = w.log.settled_since(mark, 15)
    if len(sent) != 15:
        raise E2EError(f"{len(sent)} requests, expected 15:\n" + "\n".join(sent))
    F.compare(sent[:2], [F.name_frame(3, b"E2E"), F.name_frame(0, b"E2E")])
    F.compare(sent[2:14], [F.frame(F.WRITE, 3, F.OUTPUT, channel, 0, w.program_blocks[channel])
                           for channel in range(12)])
    kind, group, cls, ident, data_id, payload = F.parse(sent[14])
    if (kind, group, cls, ident, len(payload), payload[0]) != (F.WRITE, 0, F.SYSTEM, 0x34, 8, 3):
        raise E2EError(f"not the current preset number 3: {sent[14]}")


def step_replug(w):
    """The processor unplugged and plugged in again: the tool says it is gone,
    then reads it anew by itself and shows what the processor kept."""
    t = w.tuner
    w.stop_sim()
    gone = t.window_named(TEXTS["disconnected"])
    wait_until("the connection shown lost", lambda: not checked(control(t, "usb connection")))
    # The new simulator starts its log afresh; the old one is kept beside it.
    os.replace(w.log.path, w.log.path + ".before-replug")
    w.start_sim()
    w.log.expect(0, F.connect_reads(), timeout=60)
    wait_until("the connection shown again", lambda: checked(control(t, "usb connection")))
    wait_until("the disconnection notice gone", lambda: gone not in t.windows())
    volume = control(t, "master volume")
    wait_until("the master volume read back", lambda: t.value(volume) == w.master["gain"])
    # The current program's name: blank while no processor is there.
    wait_until("the program name read back",
               lambda: t.find_all(lambda n: role(n) == "label" and n.name == TEXTS["program"].format("E2E")))
    w.page("page delay")
    ms = control(t, "ch1 delay ms")
    wait_until("CH-1's delay read back", lambda: t.value(ms) == 5)


def step_data_lock(w):
    """The data lock: a password of the installer's, kept in the processor."""
    t = w.tuner
    mark = w.log.mark()
    t.click(control(t, "encryption"))
    dialog = t.window_with("the password dialog", lambda n: role(n) in ("password text", "text"))
    # A new password is typed twice.
    for box in ("password", "password again"):
        t.set_text(t.find(f"the {box} box",
                          lambda n, name=TEXTS[box]: role(n) in ("password text", "text") and n.name == name,
                          root=dialog), "Tun3Up")
    t.press(t.named(TEXTS["ok"], "push button", root=dialog))
    # Record 36 of every output: the lock marker "!", a space, and in CH-1 the password.
    expected = [F.output_record(channel, 36, b"! " + (b"Tun3Up" if channel == 0 else b"     \0"))
                for channel in range(12)]
    F.compare(w.log.settled_since(mark, 12), expected)
    wait_until("the lock shown", lambda: t.find_all(lambda n: role(n) == "label" and n.name == TEXTS["locked"]))


STEPS = [
    ("connect", step_connect),
    ("master_volume", step_master_volume),
    ("home", step_home),
    ("eq", step_eq),
    ("delay", step_delay),
    ("mixer", step_mixer),
    ("preset_file", step_preset_file),
    ("store_slot", step_store_slot),
    ("replug", step_replug),
    ("data_lock", step_data_lock),
]


def main(argv):
    wanted = set(argv)
    unknown = wanted - {name for name, _ in STEPS}
    if unknown:
        print(f"unknown steps: {sorted(unknown)}; the steps are {[name for name, _ in STEPS]}")
        return 2
    # A step needs the ones before it: run up to the last one named.
    last = max((i for i, (name, _) in enumerate(STEPS) if name in wanted), default=len(STEPS) - 1)
    started = time.monotonic()
    world = World()
    passed = failed = 0
    for name, step in STEPS[: last + 1]:
        begun = time.monotonic()
        try:
            step(world)
        except Exception:
            failed += 1
            print(f"FAIL {name} ({time.monotonic() - begun:.1f}s)")
            traceback.print_exc(file=sys.stdout)
            shot = os.path.join(world.work, f"failed-{name}.png")
            try:  # a picture of the screen, where ImageMagick is installed
                subprocess.run(["import", "-window", "root", shot], stderr=subprocess.DEVNULL, check=False,
                               timeout=30)
            except (OSError, subprocess.TimeoutExpired):
                pass
            # The steps after it build on what it should have done.
            break
        passed += 1
        print(f"PASS {name} ({time.monotonic() - begun:.1f}s)")
    if os.environ.get("VQD_E2E_HOLD") == "1":
        # For a look at the tool as the steps left it: source $work/env in another shell.
        print(f"e2e: holding until {world.work}/stop exists", flush=True)
        wait_until("the stop file", lambda: os.path.exists(os.path.join(world.work, "stop")), timeout=3600)
    skipped = last + 1 - passed - failed
    print(f"e2e: the steps took {time.monotonic() - started:.0f}s")
    print(f"e2e: {passed} passed, {failed} failed" + (f", {skipped} skipped" if skipped else ""))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
