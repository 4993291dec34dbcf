"""Request frames as the simulated processor logs them, one lowercase hex line
each, and the waits on that log.

The expected frames are written out from the processor's frame layout, not
taken from the tool's codec: three sync bytes 7c, start byte ee, kind (a1
write, a2 read), device address 1, group, class, id, data id, two zero bytes,
little-endian payload length, payload, the XOR of everything from the kind to
the end of the payload, end byte aa.
"""

import os
import time

from atspi_driver import E2EError, DEFAULT_TIMEOUT, POLL

WRITE = 0xA1
READ = 0xA2
SYSTEM = 9   # class of the system items and program names
OUTPUT = 4   # class of the output records


def frame(kind, group, cls, ident, data_id, payload):
    body = bytes([kind, 0x01, group, cls, ident, data_id, 0, 0, len(payload) & 0xFF, len(payload) >> 8])
    body += bytes(payload)
    check = 0
    for b in body:
        check ^= b
    return (bytes([0x7C, 0x7C, 0x7C, 0xEE]) + body + bytes([check, 0xAA])).hex()


def parse(line):
    """(kind, group, class, id, data id, payload) of a logged frame."""
    raw = bytes.fromhex(line)
    length = raw[12] | (raw[13] << 8)
    return raw[4], raw[6], raw[7], raw[8], raw[9], raw[14:14 + length]


def is_status_read(line):
    # The idle poll: a read of system id 3, many times a second.
    return line[8:10] == "a2" and line[14:16] == "09" and line[16:18] == "03"


def read(group, cls, ident, data_id=0):
    return frame(READ, group, cls, ident, data_id, bytes(8))


def output_record(channel, record, payload):
    return frame(WRITE, 0, OUTPUT, channel, record, payload)


def name_frame(group, name_bytes):
    """A program's 16-byte name: group 0 is the current program, 1..6 the slots."""
    return frame(WRITE, group, SYSTEM, 0, 0, name_bytes.ljust(16, b"\0"))


CUSTOM_NAME = name_frame(0, b"Custom")


def system_item(ident, payload):
    return frame(WRITE, 0, SYSTEM, ident, 0, payload)


def master_item(gain=27, amplifier=0, noise_gate=55, attenuation=100, master_on=1, power_off_delay=0):
    """System item 5: master gain (two bytes), amplifier, noise gate, -, attenuation, master on, power-off delay."""
    return system_item(5, bytes([gain & 0xFF, gain >> 8, amplifier, noise_gate, 0, attenuation,
                                 master_on, power_off_delay]))


def connect_reads():
    """What the tuner reads on connecting: the identity read, the system items
    (sources, master, roles, current preset, boot settings, device
    information), the seven program names and the twelve output blocks whole
    (data id 0x77)."""
    reads = [read(0, SYSTEM, 0x04)]
    reads += [read(0, SYSTEM, ident) for ident in (0x02, 0x05, 0x06, 0x07, 0x34, 0x08, 0x12)]
    reads += [read(group, SYSTEM, 0) for group in range(7)]
    reads += [read(0, OUTPUT, channel, 0x77) for channel in range(12)]
    return reads


class FrameLog:
    """The simulator's request log, read as it grows."""

    def __init__(self, path):
        self.path = path

    def lines(self):
        if not os.path.exists(self.path):
            return []
        with open(self.path) as f:
            text = f.read()
        # A line still being written has no newline yet.
        complete = text[: text.rfind("\n") + 1] if "\n" in text else ""
        return complete.split()

    def mark(self):
        return len(self.lines())

    def since(self, mark):
        """The requests after `mark` besides the idle poll."""
        return [line for line in self.lines()[mark:] if not is_status_read(line)]

    def settled_since(self, mark, count, timeout=DEFAULT_TIMEOUT, quiet_polls=8):
        """Waits until at least `count` requests besides the poll arrived after
        `mark` and then `quiet_polls` status reads in a row followed the last
        of them: the tool has finished what the action started. Returns those
        requests."""
        deadline = time.monotonic() + timeout
        while True:
            lines = self.lines()[mark:]
            frames = [line for line in lines if not is_status_read(line)]
            if len(frames) >= count:
                tail = 0
                for line in reversed(lines):
                    if not is_status_read(line):
                        break
                    tail += 1
                if tail >= quiet_polls:
                    return frames
            if time.monotonic() >= deadline:
                raise E2EError(f"timed out after {timeout:.0f}s: {len(frames)} requests after the action, "
                               f"waited for {count} and a quiet link:\n" + "\n".join(frames[-40:]))
            time.sleep(POLL)

    def expect(self, mark, expected, timeout=DEFAULT_TIMEOUT):
        """The requests after `mark` are exactly `expected`, in order."""
        sent = self.settled_since(mark, len(expected), timeout)
        compare(sent, expected)
        return sent


def compare(sent, expected):
    for i, (got, want) in enumerate(zip(sent, expected)):
        if got != want:
            raise E2EError(f"request {i} of {len(sent)}:\n  sent     {got}\n  expected {want}\n"
                           f"all sent:\n" + "\n".join(sent))
    if len(sent) != len(expected):
        raise E2EError(f"{len(sent)} requests sent, {len(expected)} expected; sent:\n" + "\n".join(sent))
