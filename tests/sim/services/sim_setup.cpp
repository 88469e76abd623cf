// Test set-up and inspection of the simulated machine.
#include "tests/sim/sim_dos.h"
#include "tests/sim/sim_internal.h"

#include <stdexcept>

// Prepares the simulated drive, keys, standard input and current directory for a test, and reads
// the machine's state back for its checks. Paths go through sim_resolve into a sim_where, and new
// entries are then hung into the tree by sim_make_dir or sim_place. Set-up that can't be done
// throws std::invalid_argument through setup_error, so a mistake in a test doesn't pass as a DOS
// error. The inspection functions don't throw for a missing path but answer false, -1 or something
// empty.
static void setup_error(const std::string &what, const std::string &path)
{
    throw std::invalid_argument("sim: " + what + ": " + path);
}

void sim_add_dir(const std::string &path)
{
    size_t sep = 0;
    while (true) {
        sep = path.find('\\', sep + 1);
        std::string prefix = path.substr(0, sep);
        sim_where w;
        if (sim_resolve(prefix, w) != 0)
            setup_error("bad directory path", path);
        if (!w.entry)
            sim_make_dir(w, true);
        else if (!(w.entry->attr & dos_attr_directory))
            setup_error("a file is in the way", prefix);
        if (sep == std::string::npos)
            return;
    }
}

void sim_add_file(const std::string &path, const std::string &bytes, unsigned attr)
{
    size_t sep = path.rfind('\\');
    if (sep != std::string::npos && sep > 0 && path[sep - 1] != ':')
        sim_add_dir(path.substr(0, sep));
    sim_where w;
    if (sim_resolve(path, w) != 0 || !w.named || (attr & dos_attr_directory))
        setup_error("bad file path or attribute", path);
    if (w.entry && (w.entry->attr & dos_attr_directory))
        setup_error("a directory is in the way", path);
    if (!w.entry) {
        auto e = std::make_unique<sim_entry>();
        e->name = w.name;
        w.entry = e.get();
        sim_place(w.dir, std::move(e));
    }
    sim_free_chain(w.entry->first);
    w.entry->attr = (unsigned char)attr;
    w.entry->size = (unsigned long)bytes.size();
    w.entry->first = sim_lay_setup_chain(bytes, false);
}

void sim_add_odd_file(const std::string &dir, const std::string &name, const std::string &bytes, unsigned attr)
{
    sim_add_dir(dir);
    sim_where w;
    if (sim_resolve(dir, w) != 0 || !w.entry || !(w.entry->attr & dos_attr_directory))
        setup_error("bad directory path", dir);
    auto e = std::make_unique<sim_entry>();
    e->name = name;
    e->attr = (unsigned char)attr;
    e->size = (unsigned long)bytes.size();
    e->first = sim_lay_setup_chain(bytes, false);
    sim_place(w.entry, std::move(e));
}

void sim_set_cwd(const std::string &path)
{
    sim_where w;
    std::vector<std::string> names;
    if (sim_resolve(path, w) != 0 || !w.entry || !(w.entry->attr & dos_attr_directory) ||
        !sim_path_names(w.entry, names))
        setup_error("no such directory", path);
    // Reached only when the path is a directory, so a failed call leaves the current directory as
    // it was.
    sim_state().cwd = names;
}

void sim_push_key(int code)
{
    sim_state().keys.push_back(code);
}

void sim_redirect_stdin(const std::string &bytes, sim_input from)
{
    sim_machine &m = sim_state();
    m.stdin_redirected = true;
    // The kind matters later: only a file can be seeked, or cause a critical error when read at
    // its end.
    m.stdin_kind = from == sim_input_file ? dos_stdin_file : from == sim_input_nul ? dos_stdin_nul : dos_stdin_device;
    m.stdin_bytes = bytes;
    m.stdin_pos = 0;
}

static const sim_entry *entry_at(const std::string &path)
{
    sim_where w;
    // A path that can't be resolved and one that resolves to no entry both give null.
    return sim_resolve(path, w) == 0 ? w.entry : nullptr;
}

bool sim_exists(const std::string &path)
{
    return entry_at(path) != nullptr;
}

bool sim_is_dir(const std::string &path)
{
    const sim_entry *e = entry_at(path);
    return e && (e->attr & dos_attr_directory);
}

std::string sim_bytes(const std::string &path)
{
    const sim_entry *e = entry_at(path);
    return e ? sim_file_bytes(*e) : std::string();
}

int sim_attr(const std::string &path)
{
    const sim_entry *e = entry_at(path);
    return e ? e->attr : -1;
}

std::vector<std::string> sim_list(const std::string &dir)
{
    std::vector<std::string> names;
    const sim_entry *e = entry_at(dir);
    // Names come in slot order, unsorted. Freed slots are skipped, and so are names that begin
    // with a dot, such as "." and "..".
    if (e && (e->attr & dos_attr_directory))
        for (auto &slot : e->slots)
            if (slot && slot->name[0] != '.')
                names.push_back(slot->name);
    return names;
}

std::string sim_console()
{
    return sim_state().console;
}

int sim_keys_read()
{
    return sim_state().keys_read;
}

std::vector<std::string> sim_commands()
{
    return sim_state().commands;
}

std::vector<std::string> sim_transcript()
{
    return sim_state().transcript;
}

std::string sim_transcript_text()
{
    std::string text;
    for (const std::string &line : sim_state().transcript)
        text += line + "\n";
    return text;
}
