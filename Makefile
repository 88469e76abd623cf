# One Makefile for both builds: the DOS program, and the host tests (CMake over
# the same core with the simulated DOS). Every source list lives here; CMake
# gets them on its command line.

# `make` alone builds everything `all` names, not the first file rule below.
.DEFAULT_GOAL := all

# sfdisk, mkfs.fat and fsck.fat live in /usr/sbin, which a user's PATH on
# Debian leaves out; the tests and tools run them as a user with sudo too.
export PATH := $(PATH):/usr/sbin:/sbin

# The name rules, which the program and the name tool share.
NAME_RULES = names/command_safe.cpp names/short_name.cpp names/inf_extension.cpp names/same_name.cpp

# The core: everything but the DOS backend, compiled for both builds.
CORE = console/templates.cpp $(NAME_RULES) names/inf_name_fields.cpp \
       discovery/read_line.cpp discovery/find_windows_dir.cpp \
       reorder/entry.cpp reorder/state.cpp reorder/program_text.cpp reorder/run_reordering.cpp reorder/move_inf_files.cpp \
       reorder/template_services.cpp reorder/compare_files.cpp reorder/ours_first.cpp reorder/summary.cpp reorder/free_space.cpp \
       reorder/text_pieces.cpp \
       platform/run_command.cpp platform/text_read.cpp platform/chain_check.cpp platform/cluster_runs.cpp \
       platform/dir_list.cpp
DOS_BACKEND = platform/int21/services.cpp platform/int21/files.cpp platform/int21/exec.cpp \
	platform/int21/absolute.cpp platform/int21/disk_check.cpp \
	platform/int21/break.cpp platform/int21/critical.cpp platform/int21/vectors.cpp platform/int21/psp.cpp platform/int21/libc.cpp

# Real-mode code for a 386, with nothing from the host's toolchain defaults.
# For size: -Oz, link-time optimisation over the whole program, and a stack
# kept aligned to 4 bytes rather than 16, which shortens the deepest chain of
# calls too; each saves more than 1% on Debian 12's g++ 12 and on Debian 13's
# g++ 14 (make flag-savings). A section a function lets --gc-sections drop
# what nothing calls. Loops are never made calls of memset or memcpy, which
# would call themselves from libc.cpp's own.
DOS_CXX = g++
DOS_CXXFLAGS = -m16 -march=i386 -Oz -flto -mpreferred-stack-boundary=2 -std=c++17 -ffreestanding \
	-fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-pic -fno-pie \
	-fno-stack-protector -fno-threadsafe-statics -fno-tree-loop-distribute-patterns \
	-fomit-frame-pointer -ffunction-sections -fdata-sections -Wall -Wextra -Werror
# Linked through the compiler, which finishes the link-time optimisation, as
# ELF, where --gc-sections drops what nothing calls (it keeps everything when
# ld writes a flat binary), then copied out as the flat image.
DOS_LD = $(DOS_CXX) $(DOS_CXXFLAGS) -nostdlib -static \
	-Wl,-m,elf_i386,-O1,--gc-sections,-z,noexecstack,--no-warn-rwx-segments,--build-id=none \
	-Wl,-T,platform/int21/com.ld
COM_FROM_ELF = objcopy -O binary $< $@

# Header dependencies come from the compiler, one .d file beside each object.
DOS_DEPFLAGS = -MMD -MP

# The program's texts as both builds print them, packed from reorder/texts.h;
# beside them /?'s list of exit statuses and the commands unpacked.
GENERATED = build/gen
PACKED_TEXTS = $(GENERATED)/packed_texts.h
$(PACKED_TEXTS) $(GENERATED)/exit_status_list.h $(GENERATED)/plain_commands.h &: reorder/texts.h names/deleted_names.h reorder/exit_statuses.h console/console.h \
		tools/texts/pack_texts.py tools/texts/exit_statuses.py tools/texts/header_texts.py
	@mkdir -p $(dir $@)
	python3 tools/texts/pack_texts.py reorder/texts.h $(PACKED_TEXTS)

DOS_OBJS = build/dos/platform/int21/start.o $(patsubst %.cpp,build/dos/%.o,$(CORE) $(DOS_BACKEND))

# The DOS runner's own small programs (tools/emu/dos), for the end-to-end tests
# and the tools over them: an environment launcher, a logging stand-in for
# COMSPEC, and a probe. Same flags, startup and linker script as the program;
# each is its lower-case source over the shared objects.
E2E_TOOL_NAMES = LAUNCH LOGCMD PROBE
E2E_TOOLS = $(patsubst %,build/tools/%.COM,$(E2E_TOOL_NAMES))
E2E_TOOL_INT21 = $(patsubst %.cpp,build/dos/%.o,$(DOS_BACKEND) platform/int21/memory.cpp)
E2E_TOOL_OBJS = build/dos/platform/int21/start.o $(E2E_TOOL_INT21) $(foreach t,$(E2E_TOOL_NAMES),build/dos/tools/emu/dos/$(call lower,$(t)).o)
lower = $(shell printf '%s' '$(1)' | tr A-Z a-z)

# The vendor's name tool, a host program over the program's own name checks.
NAMES_TOOL_SOURCES = tools/names/main.cpp tools/names/name_fields.cpp tools/names/name_checks.cpp \
	tools/names/file_io.cpp names/reserved_names.cpp $(NAME_RULES)
# The host's flags, for the name tool here and for CMake's build, which takes
# them from its command line.
HOST_CXX = g++
HOST_CXXFLAGS = -std=c++17 -Wall -Wextra -Werror

# The host build: the simulated DOS, the unit tests, the property tests (their
# support, then their test files) and the name tool's tests; the fuzz targets
# are tests/fuzz/NAME_fuzz.cpp over the property tests' support.
SIM_SOURCES = tests/sim/services/sim_attr.cpp tests/sim/services/sim_console.cpp \
	tests/sim/services/sim_env.cpp tests/sim/services/sim_exec.cpp tests/sim/services/sim_files.cpp \
	tests/sim/services/sim_find.cpp tests/sim/services/sim_free_space.cpp tests/sim/services/sim_interrupt.cpp tests/sim/services/sim_setup.cpp \
	tests/sim/services/sim_state.cpp tests/sim/services/sim_true_name.cpp tests/sim/services/sim_disk_check.cpp \
	tests/sim/drive/sim_damage.cpp tests/sim/drive/sim_dir_damage.cpp tests/sim/drive/sim_joined_chains.cpp \
	tests/sim/drive/sim_drive.cpp tests/sim/drive/sim_fat.cpp tests/sim/drive/sim_layout.cpp tests/sim/drive/sim_names.cpp \
	tests/sim/drive/sim_path.cpp \
	tests/sim/interpreter/sim_builtins.cpp tests/sim/interpreter/sim_shell.cpp tests/sim/interpreter/sim_type.cpp
UNIT_TEST_SOURCES = tests/support/machine.cpp \
	tests/console/templates_test.cpp \
	tests/discovery/read_line_test.cpp tests/discovery/find_windows_dir_test.cpp \
	tests/platform/run_command_test.cpp tests/platform/chain_check_test.cpp tests/platform/cluster_runs_test.cpp \
	tests/platform/dir_list_test.cpp \
	tests/sim/services/sim_attr_test.cpp tests/sim/services/sim_console_test.cpp \
	tests/sim/services/sim_exec_test.cpp tests/sim/services/sim_files_test.cpp \
	tests/sim/services/sim_find_test.cpp tests/sim/services/sim_results_test.cpp tests/sim/services/sim_disk_check_test.cpp \
	tests/sim/drive/sim_damage_test.cpp tests/sim/drive/sim_drive_test.cpp tests/sim/drive/sim_fat_test.cpp tests/sim/drive/sim_names_test.cpp \
	tests/sim/interpreter/sim_overwrite_test.cpp tests/sim/interpreter/sim_shell_test.cpp tests/sim/ref_test.cpp \
	tests/names/command_safe_test.cpp tests/names/short_name_test.cpp tests/names/inf_extension_test.cpp \
	tests/names/inf_name_fields_test.cpp \
	tests/reorder/entry_test.cpp \
	tests/reorder/inf_dir.cpp tests/reorder/run_reordering_test.cpp tests/reorder/faults_test.cpp \
	tests/reorder/hidden_files_test.cpp tests/reorder/compare_files_test.cpp \
	tests/reorder/interrupted_runs_test.cpp tests/reorder/damaged_entries_test.cpp
PROPERTY_SOURCES = tests/support/machine.cpp tests/property/case_from_bytes.cpp \
	tests/property/run_and_check.cpp tests/property/check_files.cpp tests/property/check_commands.cpp \
	tests/property/check_claims.cpp tests/property/command_log.cpp tests/property/listing_check.cpp \
	tests/property/interrupt_check.cpp
PROPERTY_TEST_SOURCES = tests/property/run_property_test.cpp tests/property/listing_property_test.cpp \
	tests/property/hand_built_cases_test.cpp tests/property/interrupt_property_test.cpp
NAMES_TOOL_TEST_SOURCES = tests/tools/names/names_tool_test.cpp tests/tools/names/run_tool.cpp
FUZZ_TARGETS = discovery run interrupt

HOST_SOURCE_LISTS = -DHOST_CXXFLAGS="$(HOST_CXXFLAGS)" -DGENERATED_DIR="$(CURDIR)/$(GENERATED)" -DCORE_SOURCES="$(CORE)" -DSIM_SOURCES="$(SIM_SOURCES)" \
	-DUNIT_TEST_SOURCES="$(UNIT_TEST_SOURCES)" -DPROPERTY_SOURCES="$(PROPERTY_SOURCES)" \
	-DPROPERTY_TEST_SOURCES="$(PROPERTY_TEST_SOURCES)" -DNAMES_TOOL_TEST_SOURCES="$(NAMES_TOOL_TEST_SOURCES)" -DFUZZ_TARGETS="$(FUZZ_TARGETS)"

# CMake's make takes part in ours as a sub-make (the recipe lines start with +);
# given no -j, it builds eight at a time of its own.
HOST_JOBS = $(if $(findstring jobserver,$(MAKEFLAGS)),,-j8)

# The host tests configured and built by CMake in the folder $(1), reading
# the compiled program and running the name tool $(2), with more configure
# options $(3) and build options $(4).
define host_build
cmake -S . -B $(1) $(HOST_SOURCE_LISTS) -DINFFIRST_COM=$(CURDIR)/build/dos/INFFIRST.COM \
	-DNAMES_TOOL=$(CURDIR)/$(2) -DCMAKE_BUILD_TYPE=Debug $(3) >/dev/null
+cmake --build $(1) $(HOST_JOBS) $(4)
endef

.PHONY: all host test demo e2e crash ref bench fuzz setup clean disk FORCE

# A fresh machine gets the compilers first, as for every target below.
all:
	$(SETUP) dos host
	$(MAKE) build/INFFIRST.COM build/inffirst-names $(E2E_TOOLS) host

# The program that ships: the compiled one with the INF names SOURCE_INF and
# TARGET_INF, set and checked by the name tool; a name not given keeps the
# last build's. They reach the script through the environment, so a name's
# characters need no quoting here. Run every time, as the names on the line
# decide; the date changes only with the bytes.
export SOURCE_INF TARGET_INF
build/INFFIRST.COM: build/dos/INFFIRST.COM build/inffirst-names FORCE
	@sh tools/names/set_names.sh build/inffirst-names $< $@

build/dos/INFFIRST.COM: build/dos/INFFIRST.elf
	$(COM_FROM_ELF)

# The link also writes the call graph with each function's frame, from which
# tools/stack/stack_depth.py tells the deepest stack; the code is the same.
# A program whose deepest chain and com.ld's reserve for DOS overflow the
# stack is not kept. The console's walk calls itself once for each level of
# the packed texts' pieces.
STACK_BOUNDS = fill=$$((1 + $$(sed -n 's/^\#define TEXT_PIECE_DEPTH //p' $(PACKED_TEXTS))))
build/dos/INFFIRST.elf: $(DOS_OBJS) platform/int21/com.ld tools/stack/stack_depth.py
	rm -f $@.*.ci
	$(DOS_LD) -fcallgraph-info=su -o $@ $(DOS_OBJS)
	python3 tools/stack/stack_depth.py --fits $@ $@.*.ci $(STACK_BOUNDS) || { rm -f $@; exit 1; }

# The name tool, built here only; the host builds run this one, and the
# sanitized build its own under the sanitizers (build/asan/inffirst-names).
NAMES_TOOL_DEPS = $(NAMES_TOOL_SOURCES) tools/names/names_tool.h names/names.h names/deleted_names.h
build/asan/inffirst-names: NAMES_TOOL_CXXFLAGS = $(SANITIZE_CXXFLAGS)
build/inffirst-names build/asan/inffirst-names: $(NAMES_TOOL_DEPS)
	@mkdir -p $(dir $@)
	$(HOST_CXX) $(HOST_CXXFLAGS) $(NAMES_TOOL_CXXFLAGS) -o $@ $(NAMES_TOOL_SOURCES)

# The driver floppy; INF=path adds the vendor's INF file, whose name must be
# the program's source name. The script checks the new image before it takes
# the place of the old one, so a refused disk leaves the last good one.
export INF
disk:
	$(SETUP) dos disk
	$(MAKE) build/INFFIRST.COM build/inffirst-names
	sh tools/disk/make_disk.sh build/inffirst-names build/INFFIRST.COM tools/disk/README.TXT \
		build/INFFIRST.IMG $(if $(INF),"$$INF")

# The flags every object was compiled with: objects of other flags would
# link into a program whose calls disagree, so a change rebuilds them all.
DOS_FLAGS_USED = build/dos/flags
$(DOS_FLAGS_USED): FORCE
	@mkdir -p $(dir $@)
	@echo '$(DOS_CXX) $(DOS_CXXFLAGS)' | cmp -s - $@ || echo '$(DOS_CXX) $(DOS_CXXFLAGS)' > $@

# Before any object is first built, so that the packed texts are there to include.
build/dos/%.o: %.cpp $(DOS_FLAGS_USED) | $(PACKED_TEXTS)
	@mkdir -p $(dir $@)
	$(DOS_CXX) $(DOS_CXXFLAGS) -I$(GENERATED) $(DOS_DEPFLAGS) -c $< -o $@

build/dos/%.o: %.S $(DOS_FLAGS_USED)
	@mkdir -p $(dir $@)
	$(DOS_CXX) -m16 $(DOS_DEPFLAGS) -c $< -o $@

-include $(patsubst %.o,%.d,$(DOS_OBJS) $(E2E_TOOL_OBJS))
# Reached only through the tools' pattern rule, yet kept like every other object.
.SECONDARY: $(E2E_TOOL_OBJS) $(patsubst %,build/dos/tools/%.elf,$(E2E_TOOL_NAMES))

.SECONDEXPANSION:
build/dos/tools/%.elf: build/dos/platform/int21/start.o build/dos/tools/emu/dos/$$(call lower,$$*).o \
		$(E2E_TOOL_INT21) platform/int21/com.ld
	@mkdir -p $(dir $@)
	$(DOS_LD) -o $@ $(filter %.o,$^)

build/tools/%.COM: build/dos/tools/%.elf
	@mkdir -p $(dir $@)
	$(COM_FROM_ELF)

# The host tests read the compiled program and run the name tool, so both are built first.
host: build/dos/INFFIRST.COM build/inffirst-names
	$(call host_build,build/host,build/inffirst-names)

# Each target that needs more than a compiler installs what it uses first.
SETUP = sh tools/setup.sh
setup:
	$(SETUP) dos host dosbox freedos msdos4 debian13

# DOS=dosbox, freedos or msdos4, from the environment as from the make line:
# the one DOS that test, e2e, ref and bench run on (all three without it) and
# demo runs on (DOSBox without it). QEMU boots the floppy that FREEDOS_IMG or
# MSDOS4_IMG names.
ALL_DOSES = dosbox freedos msdos4
DOSES = $(or $(DOS),$(ALL_DOSES))
DOS_OPTIONS = $(if $(DOS),--dos $(DOS))

# In this order: the host unit tests and what `make` leaves on a fresh clone,
# the host tests under the sanitizers, then real DOS.
test:
	$(SETUP) dos host disk $(DOSES)
	$(MAKE) all
	ctest --test-dir build/host -j4 --output-on-failure
	sh tests/build/fresh_clone.sh build/clone
	$(MAKE) sanitized
	$(MAKE) e2e
	$(MAKE) crash CRASH_STATES=sample CRASH_SKIP_MISSING=1

# Real DOS: the program in DOSBox, and in FreeDOS and MS-DOS 4.00 under QEMU, each when its boot
# floppy is there, on FAT16 disk images (FAT12 and FAT32 ones for the cases of those kinds).
e2e: build/dos/INFFIRST.COM build/inffirst-names $(E2E_TOOLS)
	python3 tests/e2e/run_e2e.py --work build/e2e $(DOS_OPTIONS)

# Power cuts on real DOS (tests/crash): one run's sector writes to C: logged, then the program run
# again on the drive after each prefix of them, from each starting point of CRASH_START: fresh (a
# fresh disk), used (the same after one complete earlier run), double (a fresh disk's run cut,
# the recovering run logged and cut again, then a third run), written (a used disk's, a file
# written to C:\ by DOS after the cut, before the program runs again, whose clusters it must
# leave to that file alone), full (a fresh disk too full for a hidden and a plain INF file, whose
# runs must send no COPY or TYPE the drive can not hold), and on FreeDOS alone, MS-DOS 4 having
# no FAT32, used32 and used32-nohint (a used FAT32 disk, FSInfo's next-free hint set past the
# clusters in use, or unknown) and written32 (written on the latter). By default every state on MS-DOS 4, and on
# FreeDOS the states next to a write to a directory sector of W\INF or W\INF\TEMP
# (CRASH_FREEDOS=all runs all of FreeDOS's too); a double cut's all is five first cuts, each
# recovering run cut next to every such write, inside every del from TEMP and at a spread, its
# dirs one first cut. make test runs CRASH_STATES=sample: the states inside the md of TEMP, a del
# of a file of several clusters
# and the rd of TEMP on a fresh disk, those inside a del of a file of one cluster from TEMP on a
# used one (FAT16, and FAT32 with the hint unknown), those inside the first del of a file of
# several clusters from TEMP with a file written after the cut (FAT16 and FAT32), those inside
# TEMP's growth into a second cluster on FAT32 with the hint past, two first cuts, one in the
# move-out pass and one inside a del from TEMP, each with its recovering run cut inside such a del,
# and on the full disk those next to a directory write in the move out of its first hidden file
# and from any change of the big hidden file's entry to the last.
# CRASH_JOBS QEMU runs go at once; CRASH_REPORT=PREFIX also writes each table to
# PREFIX-START-DOS.txt. A DOS other than these two is not run here. One without its boot floppy is
# left out, said once; with neither, make crash fails, but for CRASH_SKIP_MISSING=1, as make test
# gives it, so that a clone without them still passes.
CRASH_STATES ?= all
CRASH_START ?= fresh used double used32 used32-nohint written written32 full
CRASH_JOBS ?= 8
CRASH_FREEDOS ?= $(if $(filter all,$(CRASH_STATES)),dirs,$(CRASH_STATES))
CRASH_DOSES = $(filter freedos msdos4,$(DOSES))
crash:
	$(SETUP) dos $(CRASH_DOSES)
	$(MAKE) build/dos/INFFIRST.COM $(E2E_TOOLS)
	$(if $(CRASH_DOSES),python3 tests/crash/crash_states.py --work build/crash/$(CRASH_STATES) \
		--states $(CRASH_STATES) --dos-states freedos=$(CRASH_FREEDOS) $(addprefix --dos ,$(CRASH_DOSES)) \
		$(addprefix --start ,$(CRASH_START)) --jobs $(CRASH_JOBS) $(if $(CRASH_REPORT),--report $(CRASH_REPORT)) \
		$(if $(CRASH_SKIP_MISSING),--skip-missing),\
		@echo "crash: no QEMU DOS among $(DOSES)")

# The reference runs: the machines of tests/ref/scenarios.txt on the three real DOSes, side by side,
# written to tests/ref, where the unit tests read them without any emulator.
ref:
	$(SETUP) dos $(DOSES)
	$(MAKE) build/dos/INFFIRST.COM $(E2E_TOOLS)
	python3 tools/ref/make_ref.py --work build/ref $(DOS_OPTIONS)

demo:
	$(SETUP) dos $(or $(DOS),dosbox)
	$(MAKE) build/dos/INFFIRST.COM $(E2E_TOOLS)
	python3 tools/demo/demo.py --work build/demo --dos $(or $(DOS),dosbox)

# FREEDOS_REPEAT, MSDOS4_REPEAT: best of how many runs in QEMU, each minutes long; DOSBox's are best of 5.
# BENCH_WIDE_ONLY=1: only the entry check's reads on the wide drive (tools/bench/entry_check.py).
FREEDOS_REPEAT ?= 1
MSDOS4_REPEAT ?= 1
bench:
	$(SETUP) dos $(DOSES)
	$(MAKE) build/dos/INFFIRST.COM $(E2E_TOOLS) build/readcount.so build/bench/MARKRD.COM
	python3 tools/bench/bench.py --work build/bench --freedos-repeat $(FREEDOS_REPEAT) \
		--msdos4-repeat $(MSDOS4_REPEAT) $(DOS_OPTIONS) $(if $(BENCH_WIDE_ONLY),--wide-only)

# The bench's marker of absolute reads, a DOS program that stays resident (tools/bench/markrd.S):
# flat code from 100h, none of the program's startup.
build/bench/MARKRD.COM: tools/bench/markrd.S
	@mkdir -p $(dir $@)
	$(DOS_CXX) -m16 -c $< -o $@.o
	ld -m elf_i386 -Ttext=0x100 -e start --oformat binary -o $@ $@.o

# The bench's read counter, preloaded into DOSBox: a host shared object, not a DOS program.
READCOUNT_CFLAGS = -O2 -fPIC -Wall -Wextra -Werror
build/readcount.so: tools/readcount/readcount.c
	@mkdir -p $(dir $@)
	gcc $(READCOUNT_CFLAGS) -shared -o $@ $< -ldl

# The program built by this machine's g++ and by Debian 13's (in a minimal
# Debian 13 that debootstrap makes once in build/debian13), each build's size,
# memory and stack against their limits; flag-savings what each flag given
# for size saves on both (tools/size/).
.PHONY: size flag-savings
size:
	$(SETUP) dos debian13
	sh tools/size/debian13.sh
flag-savings:
	$(SETUP) dos debian13
	python3 tools/size/flag_savings.py

clean:
	rm -rf build

# The host tests again under AddressSanitizer and UndefinedBehaviorSanitizer;
# any report ends the test that made it, so it fails.
SANITIZE_CXXFLAGS = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
.PHONY: sanitized
sanitized:
	$(SETUP) dos host
	$(MAKE) build/dos/INFFIRST.COM build/asan/inffirst-names
	$(call host_build,build/asan,build/asan/inffirst-names,-DCMAKE_CXX_FLAGS="$(SANITIZE_CXXFLAGS)")
	ctest --test-dir build/asan -j4 --output-on-failure

# The fuzz targets under clang's libFuzzer, each run for FUZZ_SECONDS; the
# corpora stay in build/fuzz/corpus and grow from run to run, but for a run
# given FUZZ_SEED, which starts from empty ones of its own.
FUZZ_SECONDS ?= 60
FUZZ_SEED ?=
FUZZ_CXXFLAGS = -g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all \
	-fno-omit-frame-pointer
fuzz:
	$(SETUP) dos host fuzz
	$(MAKE) build/dos/INFFIRST.COM build/inffirst-names
	$(call host_build,build/fuzz,build/inffirst-names,-DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_CXX_FLAGS="$(FUZZ_CXXFLAGS)" -DINFFIRST_FUZZ=ON,--target $(addprefix fuzz_,$(FUZZ_TARGETS)))
	sh tests/fuzz/run_fuzzers.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_SEED)
