"""Every sector the guest reads from C: in QEMU, in order with every byte it sends out of a serial
port, each with QEMU's time of day: QEMU's trace events ide_sector_read (the IDE disk's PIO
reads, which is how the BIOS reads it for DOS) and serial_write, logged with -msg timestamp=on.
Writes to a scratch register (MARKRD.COM's marks around a program's absolute reads) are kept
apart from the bytes sent."""
import re
import sys
from dataclasses import dataclass
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "emu"))
from harness import BACKENDS  # noqa: E402

EVENTS = ("ide_sector_read", "ide_dma_cb", "serial_write")
LINE = re.compile(r"^\d+@(\d+\.\d+):(\w+) (.*)$")
# The line control register's top bit turns the data register into the divisor's low byte.
LCR, DLAB = 3, 0x80
SCRATCH = 7
MARK_IN, MARK_OUT = 0xC1, 0xC0


@dataclass
class Trace:
    reads: list    # (order, time, sector) for each sector read from C:, one for each of a request's sectors
    out: list      # (order, time, byte) for each byte written to a serial port's data register
    marks: list    # (order, value) for each byte written to a serial port's scratch register
    dma: int       # IDE DMA transfers, which the reads above do not count (the BIOS makes none)


def traced(dos, work_dir, tools, log):
    """A backend of that QEMU DOS whose C: is the same IDE disk, traced into the file log."""
    base = BACKENDS[dos]

    class Traced(base):
        # The harness puts C: on the command line through this hook when log_writes is set.
        def _logged_drive(self, disk):
            events = Path(self.work) / "trace-events"
            events.write_text("\n".join(EVENTS) + "\n")
            Path(log).unlink(missing_ok=True)
            return ["-drive", f"file={disk.path},format=raw,if=ide,index=0",
                    "-trace", f"events={events}", "-D", str(log), "-msg", "timestamp=on"]

    return Traced(work_dir, tools, log_writes=log)


def read_trace(log):
    reads, out, marks, dma, lcr = [], [], [], 0, 0
    for i, line in enumerate(Path(log).read_text(errors="replace").splitlines()):
        m = LINE.match(line)
        if not m:
            continue
        t, event, rest = float(m.group(1)), m.group(2), m.group(3)
        if event == "ide_sector_read":
            f = dict(re.findall(r"(\w+)=(-?\d+)", rest))
            first, n = int(f["sector"]), int(f["nsectors"])
            reads += [(i, t, s) for s in range(first, first + n)]
        elif event == "ide_dma_cb":
            dma += 1
        elif event == "serial_write":
            f = re.search(r"addr 0x([0-9a-f]+) val 0x([0-9a-f]+)", rest)
            addr, val = int(f.group(1), 16), int(f.group(2), 16)
            if addr == LCR:
                lcr = val
            elif addr == SCRATCH:
                marks.append((i, val))
            elif addr == 0 and not lcr & DLAB:
                out.append((i, t, val))
    return Trace(reads, out, marks, dma)


def sent(trace):
    return bytes(b for _, _, b in trace.out)


def window(trace, before, after=None):
    """The stretch from the last byte of the first copy of before sent to the next byte sent (or
    to the first byte of after, when given): (the reads in it, its seconds), or None when before
    or after is not there."""
    text = sent(trace)
    at = text.find(before)
    if at < 0:
        return None
    first = at + len(before) - 1
    last = first + 1 if after is None else text.find(after, first)
    if last < 0 or last >= len(trace.out):
        return None
    (i0, t0, _), (i1, t1, _) = trace.out[first], trace.out[last]
    return [r for r in trace.reads if i0 < r[0] < i1], t1 - t0


def marked(trace, reads):
    """Of those reads, in order: (the sectors read between a mark before and a mark after, the rest)."""
    inside, rest = [], []
    marks = iter(trace.marks + [(float("inf"), None)])
    at, value, open_ = *next(marks), False
    for i, _, sector in reads:
        while at < i:
            open_ = value == MARK_IN
            at, value = next(marks)
        (inside if open_ else rest).append(sector)
    return inside, rest
