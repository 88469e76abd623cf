"""Reads a dm-log-writes log of a drive's sector writes (QEMU's blklogwrites) and replays its
prefixes, each the drive as a power cut after that many writes would leave it."""
import struct
from dataclasses import dataclass

MAGIC = 0x6a736677736872
SECTOR = 512


@dataclass
class Write:
    sector: int      # the 512-byte sector written, from the start of the drive
    data: bytes
    request: int     # which of the guest's write requests it was part of


def read_log(path):
    """The sectors written, one by one, in the order the guest wrote them: a disk writes a
    request's sectors in turn, so a power cut may fall between two of one request. The
    superblock's count, kept current at every write, says how many entries are whole."""
    raw = open(path, "rb").read()
    magic, version, entries, sector_size = struct.unpack_from("<QQQI", raw, 0)
    if magic != MAGIC or sector_size != SECTOR:
        raise ValueError(f"{path} is no dm-log-writes log of {SECTOR}-byte sectors")
    writes, at = [], sector_size
    for request in range(entries):
        sector, count, flags, data_len = struct.unpack_from("<QQQQ", raw, at)
        at += sector_size
        data = raw[at:at + count * sector_size]
        at += count * sector_size
        # Flush and discard marks carry no sectors, so they add no write.
        writes += [Write(sector + i, data[i * SECTOR:(i + 1) * SECTOR], request)
                   for i in range(count)]
    return writes


def apply(image, writes):
    """Writes each sector into image, a bytearray of the whole drive."""
    for w in writes:
        image[w.sector * SECTOR:w.sector * SECTOR + len(w.data)] = w.data
    return image


def state(before, writes, k):
    """The drive after the first k writes of the log: before, the bytes of the drive when the log began."""
    return apply(bytearray(before), writes[:k])
