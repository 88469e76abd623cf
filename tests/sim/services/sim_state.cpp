// The one simulated machine: its reset, transcript and injected faults.
#include "tests/sim/sim_dos.h"
#include "tests/sim/sim_internal.h"

#include <cstdio>
#include <stdexcept>

// Holds the one machine the simulated DOS works on, which the other layers reach by reference
// through sim_state. Tests leave faults and settings in it, and the services look them up when a
// call comes. A reset or a reboot assigns a new value to the same object, so the reference stays
// good, but a reset destroys the entries below the root.
static sim_machine machine;

sim_machine &sim_state()
{
    return machine;
}

void sim_record(const std::string &line)
{
    machine.transcript.push_back(line);
}

int sim_result(int err)
{
    machine.last_error = err;
    return err != 0;
}

int sim_last_error()
{
    return machine.last_error;
}

std::string sim_hex(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

void sim_reset()
{
    machine = sim_machine();
}

void sim_reboot()
{
    sim_machine next;
    std::swap(next.root, machine.root);
    next.next_dir_id = machine.next_dir_id;
    next.cwd = machine.cwd;
    next.env = machine.env;
    next.free_bytes = machine.free_bytes;
    next.cluster_bytes = machine.cluster_bytes;
    next.kind = machine.kind;
    next.hint = machine.hint;
    if (machine.kind == sim_fat32 && machine.hint == sim_hint_kept)
        next.last_given = machine.last_given;
    std::swap(next.fat, machine.fat);
    std::swap(next.contents, machine.contents);
    std::swap(next.kept_free, machine.kept_free);
    std::swap(next.damage_held, machine.damage_held);
    machine = std::move(next);
}

void sim_set_listing(const std::string &bytes)
{
    machine.listing_set = true;
    machine.listing = bytes;
}

void sim_fail_command(const std::string &line)
{
    machine.failing_commands.insert(line);
}

static void setup_error(const std::string &what, const std::string &name)
{
    throw std::invalid_argument("sim: " + what + ": " + name);
}

static const char *const fault_services[] = {"get_attr", "set_attr", "open", "find_first", "exec", "free_space"};

void sim_fail_service_with(const std::string &service, const std::string &path, int error)
{
    bool known = false;
    for (const char *name : fault_services)
        known = known || service == name;
    // Error 0 is refused because sim_service_fault returns 0 for no fault.
    if (!known || error == 0)
        setup_error("no such service fault", service);
    // Upper case here and in the lookup makes the match ignore case; a second fault for the same
    // pair replaces the first.
    machine.failing_services[{service, sim_upper(path)}] = error;
}

void sim_fail_service(const std::string &service, const std::string &path)
{
    sim_fail_service_with(service, path, sim_err_access_denied);
}

int sim_service_fault(const char *service, const std::string &path)
{
    auto found = machine.failing_services.find({service, sim_upper(path)});
    return found == machine.failing_services.end() ? 0 : found->second;
}

void sim_set_free_bytes(long bytes)
{
    machine.free_bytes = bytes < 0 ? -1 : bytes;
}

void sim_follow(sim_way way)
{
    machine.ways |= 1u << way;
}

bool sim_follows(sim_way way)
{
    return machine.ways & (1u << way);
}

void sim_fail_read_at(long offset)
{
    machine.failing_reads.insert(offset);
}
