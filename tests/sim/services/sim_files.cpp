// Functions 3Dh, 3Fh and 3Eh, read-only and untranslated: each handle reads
// the bytes its file's chain gave when it was opened.
#include "platform/dos.h"
#include "tests/sim/sim_internal.h"

#include <algorithm>

enum { first_handle = 5, handle_count = 20 };  // 0 to 4 are DOS's standard handles

int dos_open_raw(const char *path)
{
    sim_tick();
    sim_machine &m = sim_state();
    sim_where w;
    int err = sim_service_fault("open", path);
    if (!err)
        err = sim_resolve(path, w);
    if (!err && !w.entry)
        err = sim_err_file_not_found;
    if (!err && (w.entry->attr & sim_attr_not_file))
        err = sim_err_access_denied;
    size_t index = 0;
    while (index < m.handles.size() && m.handles[index].open)
        index++;
    if (!err && index + first_handle >= handle_count)
        err = sim_err_too_many_open;
    if (err) {
        sim_record(std::string("open ") + path + " -> error " + std::to_string(err));
        return -1;
    }
    if (index == m.handles.size())
        m.handles.emplace_back();
    sim_handle &h = m.handles[index];
    h = sim_handle{true, "", 0, w.entry->size};
    h.bytes = sim_file_bytes(*w.entry, &h.broken_at);
    int handle = int(index) + first_handle;
    sim_record(std::string("open ") + path + " -> " + std::to_string(handle));
    return handle;
}

static sim_handle *handle_at(int handle)
{
    std::vector<sim_handle> &handles = sim_state().handles;
    size_t index = size_t(handle - first_handle);
    if (handle < first_handle || index >= handles.size() || !handles[index].open)
        return nullptr;
    return &handles[index];
}

// Handle 0 is standard input when it is redirected; the console's line
// input is not modelled. Once an interpreter has run, MS-DOS meets a read of
// an inherited file at its end with a critical error ("Out of input").
static int read_stdin(char *buf, unsigned count)
{
    sim_machine &m = sim_state();
    if (!m.stdin_redirected) {
        sim_record("read 0 -> console line input");
        return -1;
    }
    if (m.stdin_kind == dos_stdin_file && m.stdin_pos == m.stdin_bytes.size() && !m.commands.empty()) {
        sim_critical_error("read 0 at the end of its file");
        return -1;
    }
    unsigned got = 0;
    for (; got < count && m.stdin_pos < m.stdin_bytes.size(); got++)
        buf[got] = m.stdin_bytes[m.stdin_pos++];
    sim_record("read 0 -> " + std::to_string(got));
    return int(got);
}

// Standard input moves only when it is a file; DOS gives 0 for a device.
static long seek_stdin(long offset, int from)
{
    sim_machine &m = sim_state();
    long base = from == dos_seek_start ? 0 : from == dos_seek_current ? long(m.stdin_pos) : long(m.stdin_bytes.size());
    if (m.stdin_kind != dos_stdin_file) {
        sim_record("seek 0 -> 0");
        return 0;
    }
    if (base + offset < 0) {
        sim_record("seek 0 -> error");
        return -1;
    }
    m.stdin_pos = size_t(base + offset);
    sim_record("seek 0 to " + std::to_string(m.stdin_pos));
    return long(m.stdin_pos);
}

// A read that meets a failing offset fails as a whole, as a bad sector would.
long dos_seek_raw(int handle, long offset, int from)
{
    sim_tick();
    if (handle == 0)
        return seek_stdin(offset, from);
    sim_handle *h = handle_at(handle);
    long base = from == dos_seek_start ? 0 : from == dos_seek_current ? long(h ? h->pos : 0) : long(h ? h->size : 0);
    if (!h || base + offset < 0) {
        sim_record("seek " + std::to_string(handle) + " -> error");
        return -1;
    }
    h->pos = size_t(base + offset);
    sim_record("seek " + std::to_string(handle) + " to " + std::to_string(h->pos));
    return long(h->pos);
}

int dos_read_raw(int handle, char *buf, unsigned count)
{
    sim_tick();
    if (handle == 0)
        return read_stdin(buf, count);
    sim_handle *h = handle_at(handle);
    if (!h) {
        sim_record("read " + std::to_string(handle) + " -> error 6");
        return -1;
    }
    // A read that needs a cluster behind a free link meets DOS's critical error.
    size_t end = std::min(h->pos + count, size_t(h->size));
    if (h->pos < end && end > h->broken_at) {
        sim_critical_error("read " + std::to_string(handle));
        return -1;
    }
    unsigned got = 0;
    for (; got < count && h->pos + got < h->bytes.size(); got++) {
        if (sim_state().failing_reads.count(long(h->pos + got))) {
            sim_record("read " + std::to_string(handle) + " at " + std::to_string(h->pos + got) + " -> error");
            return -1;
        }
        buf[got] = h->bytes[h->pos + got];
    }
    h->pos += got;
    return int(got);
}

void dos_close_raw(int handle)
{
    sim_tick();
    sim_handle *h = handle_at(handle);
    if (h)
        *h = sim_handle();
    sim_record("close " + std::to_string(handle) + (h ? "" : " -> error 6"));
}
