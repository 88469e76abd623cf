// Functions 4Eh and 4Fh. As in DOS, the record's reserved bytes hold the whole
// search: drive, name template, mask, slot of the last match and directory,
// so find next goes on from the next slot of a directory that may have changed.
#include "platform/dos.h"
#include "tests/sim/sim_internal.h"

#include <cstring>

// Reserved-byte layout, after DOS's own.
enum {
    rec_drive = 0,      // 3 for C:, 0 when the record holds no search
    rec_template = 1,   // 11 bytes
    rec_mask = 12,
    rec_slot = 13,      // 2 bytes, little-endian; 0xFFFF when the search is over
    rec_dir = 15,       // 2 bytes: the directory's id, as DOS keeps its cluster
    rec_unused = 17,    // 4 bytes, left 0
};
enum { drive_c = 3, search_over = 0xFFFF, fixed_time = 12 << 11, fixed_date = (15 << 9) | (8 << 5) | 24 };

static unsigned get16(const dos_find_record *rec, int at)
{
    return rec->reserved[at] | (rec->reserved[at + 1] << 8);
}

static void put16(dos_find_record *rec, int at, unsigned value)
{
    rec->reserved[at] = (unsigned char)value;
    rec->reserved[at + 1] = (unsigned char)(value >> 8);
}

static void fill(dos_find_record *rec, const sim_entry &e)
{
    rec->attr = e.attr;
    rec->time = fixed_time;
    rec->date = fixed_date;
    rec->size = (unsigned)e.size;
    std::memset(rec->name, 0, sizeof rec->name);
    std::memcpy(rec->name, e.name.data(), e.name.size());
}

// Scans the record's directory from the given slot on, keeping the slot of a match.
static int scan(dos_find_record *rec, unsigned slot, std::string &found)
{
    sim_entry *dir = rec->reserved[rec_drive] == drive_c ? sim_dir_by_id((unsigned short)get16(rec, rec_dir)) : nullptr;
    if (!dir)
        return sim_err_no_more_files;
    const char *tmpl = (const char *)rec->reserved + rec_template;
    for (size_t i = slot; i < dir->slots.size() && i < search_over; i++) {
        const sim_entry *e = dir->slots[i].get();
        char fcb[11];
        if (!e || !sim_visible(e->attr, rec->reserved[rec_mask]))
            continue;
        sim_fcb_of(*e, fcb);
        if (!sim_fcb_match(tmpl, fcb))
            continue;
        put16(rec, rec_slot, unsigned(i));
        fill(rec, *e);
        found = e->name;
        return 0;
    }
    put16(rec, rec_slot, search_over);
    return sim_err_no_more_files;
}

static std::string outcome(int err, const std::string &found)
{
    if (!err)
        return found;
    return err == sim_err_no_more_files ? "none" : "error " + std::to_string(err);
}

int dos_find_first(const char *pattern, unsigned mask, dos_find_record *rec)
{
    sim_tick();
    sim_where w;
    std::string found;
    int err = sim_service_fault("find_first", pattern);
    if (!err)
        err = sim_resolve(pattern, w, true);
    if (err == sim_err_file_not_found || (!err && !w.named))
        err = sim_err_no_more_files;    // a name that nothing can match
    if (!err) {
        std::memset(rec->reserved, 0, sizeof rec->reserved);
        rec->reserved[rec_drive] = drive_c;
        std::memcpy(rec->reserved + rec_template, w.fcb, 11);
        rec->reserved[rec_mask] = (unsigned char)mask;
        put16(rec, rec_dir, w.dir->id);
        err = scan(rec, 0, found);
    }
    sim_record(std::string("find_first ") + pattern + " " + std::to_string(mask) + " -> " + outcome(err, found));
    return sim_result(err);
}

int dos_find_next(dos_find_record *rec)
{
    sim_tick();
    std::string found;
    unsigned last = get16(rec, rec_slot);
    int err = last == search_over ? int(sim_err_no_more_files) : scan(rec, last + 1, found);
    sim_record("find_next -> " + outcome(err, found));
    return sim_result(err);
}
