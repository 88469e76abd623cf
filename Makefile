# One Makefile for both builds: the DOS program, and the host tests (CMake over
# the same core with the simulated DOS).

# The core: everything but the DOS backend, compiled for both builds.
CORE = console/buffers.cpp console/print_text.cpp console/join_parts.cpp \
       discovery/read_line.cpp discovery/find_windows_dir.cpp \
       reorder/entry.cpp reorder/run_reordering.cpp reorder/move_inf_files.cpp \
       reorder/names.cpp reorder/inf_names.cpp \
       platform/run_command.cpp platform/text_read.cpp
DOS_BACKEND = platform/int21/services.cpp platform/int21/exec.cpp platform/int21/libc.cpp

# Real-mode code for a 386, with nothing from the host's toolchain defaults.
DOS_CXX = g++
DOS_CXXFLAGS = -m16 -march=i386 -Os -std=c++17 -ffreestanding -fno-exceptions -fno-rtti \
	-fno-asynchronous-unwind-tables -fno-unwind-tables -fno-pic -fno-pie \
	-fno-stack-protector -fno-threadsafe-statics -fno-tree-loop-distribute-patterns \
	-fomit-frame-pointer -mregparm=3 -mpreferred-stack-boundary=2 -ffunction-sections -fdata-sections \
	-Wall -Wextra -Werror
DOS_LDFLAGS = -m elf_i386 -nostdlib -O1 --gc-sections -T platform/int21/com.ld

DOS_OBJS = build/dos/platform/int21/start.o $(patsubst %.cpp,build/dos/%.o,$(CORE) $(DOS_BACKEND))

.PHONY: all host test demo e2e bench fuzz setup clean

all: build/INFFIRST.COM host

build/INFFIRST.COM: $(DOS_OBJS) platform/int21/com.ld
	ld $(DOS_LDFLAGS) -o $@ $(DOS_OBJS)

build/dos/%.o: %.cpp $(wildcard */*.h platform/*/*.h)
	@mkdir -p $(dir $@)
	$(DOS_CXX) $(DOS_CXXFLAGS) -c $< -o $@

build/dos/%.o: %.S
	@mkdir -p $(dir $@)
	$(DOS_CXX) -m16 -c $< -o $@

host:
	cmake -S . -B build/host -DCORE_SOURCES="$(CORE)" -DCMAKE_BUILD_TYPE=Debug >/dev/null
	cmake --build build/host -j8

setup:
	sh tools/setup.sh

test: setup all
	ctest --test-dir build/host --output-on-failure

clean:
	rm -rf build
