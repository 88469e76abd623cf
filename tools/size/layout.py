#!/usr/bin/env python3
"""A DOS build's figures against the limits the program must keep: the size
of its .COM beside the ELF, the memory it keeps from its PSP on (PSP, image,
zeroed data and stack: __kept_paragraphs of platform/int21/com.ld, to which
DOS adds its copy of the environment), and its deepest chain of calls from
the call graph the link wrote beside the ELF (tools/stack/stack_depth.py).
Usage: layout.py ELF PACKED_TEXTS_H"""
import re
import subprocess
import sys
from pathlib import Path

SIZE_LIMIT = 12288
MEMORY_LIMIT = 14336
STACK_DEPTH = Path(__file__).resolve().parent.parent / "stack" / "stack_depth.py"


def symbols(elf):
    out = subprocess.run(["nm", str(elf)], check=True, capture_output=True, text=True).stdout
    return {f[2]: int(f[0], 16) for f in (line.split() for line in out.splitlines()) if len(f) == 3}


def deepest_chain(elf, packed_texts):
    """Bytes of the deepest chain, as the link's stack check counts them."""
    graphs = sorted(str(p) for p in Path(elf).parent.glob(Path(elf).name + ".*.ci"))
    text = Path(packed_texts).read_text(encoding="latin-1")
    # The console's walk calls itself once for each level of the packed texts' pieces.
    walks = 1 + int(re.search(r"#define TEXT_PIECE_DEPTH (\d+)", text).group(1))
    out = subprocess.run([sys.executable, str(STACK_DEPTH)] + graphs + [f"fill={walks}"],
                         check=True, capture_output=True, text=True).stdout
    return int(out.split()[0])


def figures(elf, packed_texts):
    """size, kept, bss, stack, reserve, deepest: the build's figures in bytes."""
    sym = symbols(elf)
    size = Path(elf).with_suffix(".COM").stat().st_size
    bss = sym["__bss_end"] - sym["__bss_start"]
    return {"size": size, "kept": sym["__kept_paragraphs"] * 16, "bss": bss,
            "stack": sym["__stack_size"], "reserve": sym["__stack_reserve"], "deepest": deepest_chain(elf, packed_texts)}


def describe(f):
    return (f"INFFIRST.COM {f['size']:,} bytes ({SIZE_LIMIT - f['size']:,} under {SIZE_LIMIT:,}); "
            f"keeps {f['kept']:,} bytes from its PSP on ({f['bss']:,} of zeroed data, a {f['stack']:,}-byte "
            f"stack), {MEMORY_LIMIT - f['kept']:,} under {MEMORY_LIMIT:,} for DOS's copy of the environment; "
            f"deepest chain of its own calls {f['deepest']:,} bytes")


if __name__ == "__main__":
    print(describe(figures(sys.argv[1], sys.argv[2])))
