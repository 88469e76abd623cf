// The generator: bytes choose the drive, W, the INF directory and its
// leftovers in TEMP, the current directory, our INF file, up to two faults
// and damage.
#include "run_case.h"

#include <iterator>
#include <set>

#include "platform/dos.h"
#include "reorder/state.h"
#include "tests/support/machine.h"

namespace {

struct byte_reader {
    const uint8_t *data;
    size_t size, at = 0;
    unsigned next() { return at < size ? data[at++] : 0; }
    unsigned pick(size_t n) { return n == 0 ? 0 : next() % n; }
};

struct w_choice {
    const char *w;
    const char *home;   // what W names, as the drive spells it; "" for nothing
};

// Odd but usable spellings, then ones naming nothing, then ones no command may carry.
const w_choice other_ws[] = {
    {"c:\\windows", "C:\\WINDOWS"},
    {"C:\\WIN95", "C:\\WIN95"},
    {"C:\\!#$%&'()\\{}~-@^_`", "C:\\!#$%&'()\\{}~-@^_`"},
    {"C:\\\x80\xe9\xff.\xa0", "C:\\\x80\xe9\xff.\xa0"},
    {"C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDD.DD", "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDD.DD"},
    {"C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDD.DD", "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDD.DD"},
    {"C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\F", "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\F"},
    {"C:\\WINDOWS\\..\\WINDOWS", "C:\\WINDOWS"},
    {"C:", "C:"},
    {"C:\\DRIVER", "C:\\DRIVER"},
    {"C:\\WINNT", ""},
    {"D:\\WINDOWS", ""},
    {"WINDOWS", ""},
    {"C:\\WINDOWS\\", ""},
    {"", ""},
    {"C:\\WIN DOWS", ""},
    {"C:\\WINDOWS ", ""},
    {"C:\\WINDOWS>NUL", ""},
    {"C:\\W|X", ""},
    {"C:\\W;X", ""},
    {"C:\\W+X", ""},
    {"C:\\W=X", ""},
    {"C:\\W,X", ""},
    {"C:\\W\tX", ""},
    {"C:\\\"W\"", ""},
    {"C:/WINDOWS", ""},
    {"C:\\WIN*", ""},
    {"C:\\WIN?", ""},
};

// A trailing "\" makes a directory.
const char *const inf_dir_names[] = {
    "A.INF", "B.INF", "C.INF", "NET0.INF", "NET1.INF", "OEM0.INF", "LAYOUT.INF", "INF.INF",
    "!#$%&'().INF", "{}~-@^_`.INF", "\x80\xe9.INF", "Z.INF", "MSNET.TXT", "README", "A.IN",
    "QUILMARK.INF", "9VANTORP.INF", "DRVIDX.BIN", "DRVDATA.BIN", "NETINF.INF", "TEMP", "SUB.INF\\",
};
const char *const temp_only_names[] = {"D.INF", "OLD.INF", "QUILMARK.INF", "9VANTORP.INF", "NOTES.TXT", "DEEP.INF\\"};

const unsigned attrs[] = {0x20, 0x20, 0x00, 0x01, 0x21, 0x02, 0x22, 0x04, 0x24, 0x06, 0x07, 0x27, 0x23};

template <typename T, size_t n>
const T &pick_from(byte_reader &r, const T (&table)[n])
{
    return table[r.pick(n)];
}

std::string contents(byte_reader &r, size_t netinf_size)
{
    const size_t sizes[] = {0, 1, 2, 17, 100, 300, 511, netinf_size};
    size_t size = pick_from(r, sizes);
    return std::string(size, char('a' + r.pick(26)));
}

bool is_dir_name(const std::string &name)
{
    return !name.empty() && name.back() == '\\';
}

bool is_inf_file(const std::string &name)
{
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".INF") == 0;
}

// The files of the INF directory; returns its INF files. A run can not
// complete without room for TEMP, so a sound directory has no file of that name.
std::vector<case_entry> add_inf_files(byte_reader &r, run_case &c, const std::string &inf, size_t netinf_size,
                                      std::set<std::string> &taken, bool sound)
{
    std::vector<case_entry> infs;
    c.entries.push_back({inf + "\\", "", 0x10});
    for (unsigned n = r.pick(10); n > 0; n--) {
        std::string name = pick_from(r, inf_dir_names);
        if ((sound && name == "TEMP") || !taken.insert(name).second)
            continue;
        case_entry e{inf + "\\" + name, "", 0x10};
        if (!is_dir_name(name)) {
            e.bytes = contents(r, netinf_size);
            e.attr = pick_from(r, attrs);
        }
        c.entries.push_back(e);
        if (is_inf_file(name))
            infs.push_back(e);
    }
    return infs;
}

// The INF directory, and what an interrupted run left in TEMP: whole copies
// whose source survived, cut-short copies, and files of its own.
void fill_inf_dir(byte_reader &r, run_case &c, const std::string &inf, size_t netinf_size)
{
    std::set<std::string> taken;
    std::vector<case_entry> infs = add_inf_files(r, c, inf, netinf_size, taken, false);
    unsigned mode = r.pick(8);
    if (mode < 3 || taken.count("TEMP"))
        return;
    const std::string temp = inf + "\\TEMP";
    c.entries.insert(c.entries.begin() + 1 + r.pick(c.entries.size()), {temp + "\\", "", 0x10});
    std::set<std::string> in_temp;
    for (unsigned n = mode == 3 ? 0 : r.pick(5); n > 0; n--) {
        unsigned kind = r.pick(3);
        case_entry e{"", "", pick_from(r, attrs)};
        std::string name;
        if (kind < 2 && !infs.empty()) {
            const case_entry &from = infs[r.pick(infs.size())];
            name = from.path.substr(inf.size() + 1);
            e.bytes = from.bytes;
            if (kind == 1)
                e.bytes = from.bytes.empty() ? "x" : from.bytes.substr(0, r.pick(from.bytes.size()));
        } else {
            name = pick_from(r, temp_only_names);
            e.bytes = contents(r, netinf_size);
        }
        if (!in_temp.insert(name).second)
            continue;
        e.path = temp + "\\" + name;
        if (is_dir_name(name))
            e.attr = 0x10, e.bytes.clear();
        c.entries.push_back(e);
    }
}

// Command lines and attribute calls the run makes, for faults to hit.
void add_faults(byte_reader &r, run_case &c, const std::string &inf, long total_bytes)
{
    const std::string w = c.windir;
    std::vector<std::string> names;
    for (const case_entry &e : c.entries)
        if (e.path.compare(0, inf.size() + 1, inf + "\\") == 0 && is_inf_file(e.path))
            names.push_back(e.path.substr(e.path.rfind('\\') + 1));
    names.push_back("A.INF");
    const unsigned counts[] = {0, 1, 1, 2};
    for (unsigned n = pick_from(r, counts); n > 0; n--) {
        case_fault f{case_fault::kind_t(r.pick(4)), "", "", 0};
        const std::string name = names[r.pick(names.size())];
        if (f.kind == case_fault::failing_command) {
            const std::string lines[] = {
                "md " + w + "\\INF\\TEMP", "del " + w + "\\inf\\QUILMARK.INF", "del " + w + "\\inf\\9vantorp.inf",
                "del " + w + "\\inf\\drvidx.bin", "copy NETINF.INF " + w + "\\inf\\QUILMARK.INF",
                "rd " + w + "\\INF\\TEMP", "set > c:envtemp.txt", "del c:envtemp.txt",
                "copy " + w + "\\INF\\" + name + " " + w + "\\INF\\TEMP", "del " + w + "\\INF\\" + name,
                "copy " + w + "\\INF\\TEMP\\" + name + " " + w + "\\INF", "del " + w + "\\INF\\TEMP\\" + name,
            };
            f.text = r.next() < 128 ? lines[r.pick(8)] : lines[8 + r.pick(4)];
        } else if (f.kind == case_fault::full_disk) {
            f.number = long(r.next() | r.next() << 8) % (total_bytes + 2);
        } else if (f.kind == case_fault::failing_service) {
            const std::string paths[] = {w + "\\INF\\" + name, w + "\\INF\\TEMP\\" + name,
                                         w + "\\inf\\QUILMARK.INF", w + "\\INF\\TEMP"};
            f.service = r.next() & 1 ? "set_attr" : "get_attr";
            f.text = pick_from(r, paths);
        } else {
            unsigned k = r.next();
            f.number = k & 1 ? 27 : long(k | (r.next() & 1) << 8);
        }
        c.faults.push_back(f);
    }
}

// What a cut FreeDOS md leaves in TEMP's cluster: bytes read as entries,
// some of them INF names, or the two dot entries out of their place.
const std::vector<std::string> junk_sets[] = {
    {"COMSPEC=C", ":\\COMMAND", ".COM\r\nPA"}, {"A.INF"}, {"QUILMARK.INF", "OEM0.INF"}, {".", "X.INF"},
    {"..", "."}, {}, {"winbootd.ir=", "C:\\WINDOW"},
};
const int passes[] = {0, 0, 1, 2, 3, 6, 1000};
const char *const damaged_names[] = {"A.INF", "B.INF", "OEM0.INF", "NET1.INF"};

void drop_temp_contents(run_case &c, const std::string &temp)
{
    std::vector<case_entry> kept;
    for (const case_entry &e : c.entries)
        if (e.path.compare(0, temp.size() + 1, temp + "\\") != 0 || e.path == temp + "\\")
            kept.push_back(e);
    c.entries = kept;
}

case_entry *entry_at(run_case &c, const std::string &path)
{
    for (case_entry &e : c.entries)
        if (e.path == path)
            return &e;
    return nullptr;
}

// A file of one cluster (2048 bytes) or of two, whose second a freed chain
// hides from a read of its first.
std::string damaged_bytes(byte_reader &r)
{
    const size_t sizes[] = {100, 300, 500, 2148, 2348, 2548};
    return std::string(pick_from(r, sizes), char('a' + r.pick(26)));
}

// Files whose clusters another file may hold: INF files, and others of W.
std::string other_file(byte_reader &r, const run_case &c, const std::string &except)
{
    std::vector<std::string> paths = {"C:\\WINDOWS\\WIN.INI", "C:\\DRIVER\\README.TXT"};
    for (const case_entry &e : c.entries)
        if (!e.bytes.empty() && e.path != except && e.damage == case_entry::sound && e.path.back() != '\\')
            paths.push_back(e.path);
    return paths[r.pick(paths.size())];
}

// The directories the entry check walks through, whose own chains a cut or
// another system may have left damaged: W\INF, TEMP where the case has it,
// W but for the root, and the root on FAT32, where it has a chain.
std::vector<std::string> dirs_on_the_way(run_case &c, const std::string &inf)
{
    std::vector<std::string> dirs = {inf};
    if (entry_at(c, inf + "\\TEMP\\"))
        dirs.push_back(inf + "\\TEMP");
    const std::string w = inf.substr(0, inf.rfind('\\'));
    if (w != "C:")
        dirs.push_back(w);
    if (c.drive == run_case::fat32_hint_kept || c.drive == run_case::fat32_hint_unknown)
        dirs.push_back("C:\\");
    return dirs;
}

// The damaged file, in the INF directory or in TEMP, with or without a good
// copy of its name at the other place: over a freed chain (a del cut after
// it freed the chain), with a chain that ends early, over clusters that
// another file holds (one written after such a cut took them), or over a
// freed cluster that a directory's chain then took for a new slot.
void add_damaged_file(byte_reader &r, run_case &c, const std::string &inf, case_entry::damage_t kind)
{
    const std::string temp = inf + "\\TEMP";
    std::string name = pick_from(r, damaged_names);
    bool in_temp = r.pick(2) && !entry_at(c, temp);
    if (in_temp && !entry_at(c, temp + "\\"))
        c.entries.push_back({temp + "\\", "", 0x10});
    const std::string here = (in_temp ? temp : inf) + "\\" + name, there = (in_temp ? inf : temp) + "\\" + name;
    case_entry damaged{here, damaged_bytes(r), pick_from(r, attrs)};
    damaged.damage = kind;
    damaged.passed_by = pick_from(r, passes);
    if (kind == case_entry::cross_linked) {
        damaged.other = other_file(r, c, here);
        damaged.bytes.resize(1 + r.pick(600));
    }
    if (kind == case_entry::in_a_directory_chain) {
        std::vector<std::string> dirs = dirs_on_the_way(c, inf);
        damaged.other = dirs[r.pick(dirs.size())];
    }
    // The entry over another's chain stands after it, which the drive holds first.
    case_entry *at = entry_at(c, here);
    if (at && kind == case_entry::cross_linked)
        c.entries.erase(c.entries.begin() + (at - c.entries.data()));
    if (at && kind != case_entry::cross_linked)
        *at = damaged;
    else
        c.entries.push_back(damaged);
    unsigned good = r.pick(3);
    if (good == 0 || (!in_temp && !entry_at(c, temp + "\\")) || entry_at(c, temp))
        return;
    case_entry copy{there, good == 1 ? damaged.bytes : damaged.bytes.substr(0, 50), 0x20};
    if (case_entry *e = entry_at(c, there))
        *e = copy;
    else
        c.entries.push_back(copy);
}

// A directory on the check's way whose chain loops, its entries kept.
void add_looping_dir(byte_reader &r, run_case &c, const std::string &inf)
{
    std::vector<std::string> dirs = dirs_on_the_way(c, inf);
    const std::string dir = dirs[r.pick(dirs.size())], path = dir == "C:\\" ? dir : dir + "\\";
    case_entry *e = entry_at(c, path);
    if (!e) {
        c.entries.push_back({path, "", 0x10});
        e = &c.entries.back();
    }
    e->damage = case_entry::looping_chain;
}

// Where a file outside the two directories may stand: the root, another
// directory, W, a subdirectory of W's, and one of W\INF's, whose own
// entries are no INF directory's.
std::vector<std::string> outside_paths(const std::string &inf)
{
    const std::string w = inf.substr(0, inf.rfind('\\'));
    return {"C:\\SCANDISK.LOG", "C:\\DRIVER\\SETUP.EXE", w + "\\SYSTEM.DAT",
            w + "\\SYSTEM\\IOSUBSYS\\HSFLOP.PDR", inf + "\\OLD\\SETUP.OLD"};
}

// One of our chains that another is to share: a file of ours made for it,
// in W\INF or TEMP, of two clusters where the other is to meet it past its
// first, or a directory on the check's way.
std::string our_chain(byte_reader &r, run_case &c, const std::string &inf, bool two_clusters)
{
    if (!two_clusters && r.pick(4) == 0) {
        std::vector<std::string> dirs = dirs_on_the_way(c, inf);
        return dirs[r.pick(dirs.size())];
    }
    const std::string temp = inf + "\\TEMP";
    bool in_temp = r.pick(2) && !entry_at(c, temp);
    if (in_temp && !entry_at(c, temp + "\\"))
        c.entries.push_back({temp + "\\", "", 0x10});
    const size_t sizes[] = {2148, 2548, 4096, 5000};
    case_entry ours{(in_temp ? temp : inf) + "\\" + pick_from(r, damaged_names), damaged_bytes(r), pick_from(r, attrs)};
    if (two_clusters)
        ours.bytes.resize(pick_from(r, sizes), ours.bytes[0]);
    if (case_entry *at = entry_at(c, ours.path))
        *at = ours;
    else
        c.entries.push_back(ours);
    return ours.path;
}

// Another chain that shares one of ours, as a file written after a cut DEL
// took the clusters the entry still names leaves it, or another system: a
// file outside whose first cluster is in our chain, one whose own clusters
// run on into our first, or into ours part-way, or a lost chain running
// into ours.
void add_sharing(byte_reader &r, run_case &c, const std::string &inf, unsigned shape)
{
    const std::vector<std::string> paths = outside_paths(inf);
    case_entry other{paths[r.pick(paths.size())], std::string(1 + r.pick(3000), char('a' + r.pick(26))), 0x20};
    const bool part_way = shape == 2;
    other.other = our_chain(r, c, inf, part_way);
    const case_entry::damage_t damages[] = {case_entry::cross_linked, case_entry::joining_chain,
                                            case_entry::joining_chain, case_entry::lost_chain};
    other.damage = damages[shape];
    other.from_cluster = part_way ? 1 + r.pick(2) : shape == 1 ? 0 : r.pick(2);
    if (other.damage == case_entry::lost_chain)
        other.path = inf.substr(0, inf.rfind('\\')) + "\\TEMP\\~WRS0001.TMP";
    c.entries.push_back(other);
}

// What a power cut inside md, rd or del left: TEMP over a free cluster (an
// rd cut) or over other bytes (an md cut), emptied of its leftovers, which
// rd or md had left none of; a damaged file (a del cut, and what came
// after); a chain outside that shares one of ours (a del cut, and a file
// written after); or, as another system leaves it, a directory chain that
// loops.
void add_damage(byte_reader &r, run_case &c, const std::string &inf)
{
    const std::string temp = inf + "\\TEMP";
    unsigned kind = r.pick(18);
    if (kind == 0 || kind > 11 || entry_at(c, temp))
        return;
    if (kind >= 8)
        return add_sharing(r, c, inf, kind - 8);
    if (kind == 3)
        return add_damaged_file(r, c, inf, case_entry::on_free_clusters);
    if (kind == 4)
        return add_damaged_file(r, c, inf, case_entry::short_chain);
    if (kind == 5)
        return add_damaged_file(r, c, inf, case_entry::cross_linked);
    if (kind == 6)
        return add_damaged_file(r, c, inf, case_entry::in_a_directory_chain);
    if (kind == 7)
        return add_looping_dir(r, c, inf);
    drop_temp_contents(c, temp);
    case_entry *e = entry_at(c, temp + "\\");
    if (!e) {
        c.entries.push_back({temp + "\\", "", 0x10});
        e = &c.entries.back();
    }
    if (kind == 1) {
        e->damage = case_entry::on_free_clusters;
        e->passed_by = pick_from(r, passes);
    } else {
        e->damage = case_entry::over_other_bytes;
        e->junk = pick_from(r, junk_sets);
    }
}

// A quarter each: FAT16, FAT12, FAT32 with its hint kept and with it
// unknown; half of FAT32's drives have their free space above cluster 65535.
void pick_drive(byte_reader &r, run_case &c)
{
    unsigned b = r.next();
    c.drive = run_case::drive_t(b % 4);
    const bool fat32 = c.drive == run_case::fat32_hint_kept || c.drive == run_case::fat32_hint_unknown;
    c.allocate_after = fat32 && (b & 4) ? 70000 : 0;
}

// A full disk of a sound drive may count its space in clusters, the free
// space then rounded up to whole ones and one more, which TEMP takes.
// Damage is laid out in clusters of the size it was made for.
void count_in_clusters(byte_reader &r, run_case &c)
{
    const long sizes[] = {0, 512, 2048, 4096};
    const long size = pick_from(r, sizes);
    bool full = false;
    for (const case_fault &f : c.faults)
        full = full || f.kind == case_fault::full_disk;
    for (const case_entry &e : c.entries)
        full = full && e.damage == case_entry::sound;
    if (!full || size == 0)
        return;
    c.cluster_bytes = size;
    for (case_fault &f : c.faults)
        if (f.kind == case_fault::full_disk)
            f.number = (f.number + size - 1) / size * size + size;
}

std::string netinf_from(byte_reader &r)
{
    return "[Version]\r\nSignature=$CHICAGO$\r\nClass=Net\r\n" + std::string(r.pick(64), ';');
}

run_case sound_case(byte_reader &r, const std::string &w)
{
    run_case c{w, w, "C:\\DRIVER", {}, {}};
    pick_drive(r, c);
    std::string netinf = netinf_from(r);
    std::set<std::string> taken;
    add_inf_files(r, c, w + "\\INF", netinf.size(), taken, true);
    c.entries.push_back({c.cwd + "\\NETINF.INF", netinf, 0x20});
    c.used = run_case::used_t(r.pick(3));
    return c;
}

}  // namespace

run_case sound_case_from_bytes(const uint8_t *data, size_t size)
{
    byte_reader r{data, size};
    return sound_case(r, "C:\\WINDOWS");
}

bool type_line_fits(const std::string &windir, const std::string &name)
{
    const std::string inf = windir + "\\INF\\";
    return ("type " + inf + name + " > " + inf + "TEMP\\" + name).size() <= dos_command_max;
}

namespace {

// The file the fault meets; under the longest W the last two make its TYPE
// line too long, the first two not.
const char *const faulted_names[] = {"B.INF", "NET1.INF", "LAYOUT.INF", "!#$%&'().INF"};
// Hidden or system; where TYPE can not carry the file, read-only alone too,
// which goes by COPY all the same.
const unsigned hidden_attrs[] = {0x02, 0x22, 0x04, 0x24, 0x06, 0x07, 0x27, 0x23}, read_only_attrs[] = {0x01, 0x21};

// Past the discovery's listing, which a read failing within it would meet
// first, and of one cluster or several; a byte 1Ah where it is to hold one.
std::string faulted_bytes(byte_reader &r, bool with_1ah)
{
    const size_t sizes[] = {300, 511, 2100, 5000};
    std::string bytes(pick_from(r, sizes), char('a' + r.pick(26)));
    if (with_1ah)
        bytes[r.pick(bytes.size())] = '\x1a';
    return bytes;
}

// From too little for the file's copy out, through room for it out but not
// back once our copy took its share, to room for all; counted in clusters,
// TEMP takes one of them.
long free_bytes_for(byte_reader &r, run_case &c, size_t file, size_t ours)
{
    const long clusters[] = {0, 512, 2048, 4096};
    c.cluster_bytes = pick_from(r, clusters);
    if (c.cluster_bytes == 0)
        return long(file / 2 + r.pick(file / 2 + ours + 2));
    const size_t unit = size_t(c.cluster_bytes), need = (file + unit - 1) / unit + (ours + unit - 1) / unit;
    return long((1 + r.pick(need + 2)) * unit);
}

}  // namespace

run_case faulted_case_from_bytes(const uint8_t *data, size_t size)
{
    byte_reader r{data, size};
    enum { full_disk, ctrl_c, failing_read, holding_1ah, under_long_w };
    const unsigned kind = r.pick(5);
    const bool long_w = kind == under_long_w, with_1ah = kind == holding_1ah || (long_w && r.pick(2));
    run_case c = sound_case(r, long_w ? windows_dir_of_length(win_dir_max) : "C:\\WINDOWS");
    const std::string inf = c.home + "\\INF", name = faulted_names[(long_w && !with_1ah ? 2 : 0) + r.pick(2)];
    case_entry file{inf + "\\" + name, faulted_bytes(r, with_1ah), pick_from(r, hidden_attrs)};
    if (kind >= holding_1ah && r.pick(4) == 0)
        file.attr = pick_from(r, read_only_attrs);
    if (case_entry *e = entry_at(c, file.path))
        *e = file;
    else
        c.entries.insert(c.entries.begin() + 1 + r.pick(c.entries.size() - 1), file);
    // Under a long W an empty file whose TYPE line does not fit ends the run before it begins.
    for (case_entry &e : c.entries) {
        const size_t at = e.path.rfind('\\');
        if (e.bytes.empty() && e.path.compare(0, at, inf) == 0 && !type_line_fits(c.windir, e.path.substr(at + 1)))
            e.bytes = "x";
    }
    const std::string type_out = "type " + inf + "\\" + name + " > " + inf + "\\TEMP\\" + name,
                      type_back = "type " + inf + "\\TEMP\\" + name + " > " + inf + "\\" + name;
    if (kind == full_disk)
        c.faults.push_back({case_fault::full_disk, "", "",
                            free_bytes_for(r, c, file.bytes.size(), c.entries.back().bytes.size())});
    if (kind == ctrl_c)
        c.faults.push_back({case_fault::ctrl_c_in_command, r.pick(2) ? type_back : type_out, "",
                            long(r.pick(file.bytes.size()))});
    if (kind == failing_read)
        c.faults.push_back({case_fault::failing_read, "", "", long(200 + r.pick(file.bytes.size() - 200))});
    c.asks_overwrite = r.pick(2);
    c.copy_takes_hidden = r.pick(4) == 0;
    return c;
}

run_case case_from_bytes(const uint8_t *data, size_t size)
{
    byte_reader r{data, size};
    run_case c;
    pick_drive(r, c);
    unsigned w_byte = r.next();
    const w_choice &w = w_byte < 160 ? w_choice{"C:\\WINDOWS", "C:\\WINDOWS"} : other_ws[w_byte % std::size(other_ws)];
    c.windir = w.w;
    c.home = w.home;
    const std::string inf = (c.home.empty() ? std::string("C:\\WINDOWS") : c.home) + "\\INF";

    std::string netinf = netinf_from(r);
    unsigned netinf_kind = r.pick(16);
    fill_inf_dir(r, c, inf, netinf.size());

    // Mostly the driver folder; sometimes the INF directory or TEMP, where our file then lies.
    unsigned cwd_kind = r.pick(12);
    c.cwd = "C:\\DRIVER";
    if (cwd_kind == 1 && !c.home.empty())
        c.cwd = inf;
    for (const case_entry &e : c.entries)
        if (cwd_kind == 0 && e.path == inf + "\\TEMP\\")
            c.cwd = inf + "\\TEMP";
    if (netinf_kind != 0) {
        const unsigned netinf_attrs[] = {0x20, 0x22, 0x21, 0x24};
        std::string path = c.cwd + "\\NETINF.INF";
        bool taken = false;
        for (const case_entry &e : c.entries)
            taken = taken || e.path == path;
        if (!taken)
            c.entries.push_back({path, netinf, netinf_kind < 4 ? netinf_attrs[netinf_kind] : 0x20});
    }
    long total = 0;
    for (const case_entry &e : c.entries)
        total += long(e.bytes.size());
    add_faults(r, c, inf, total);
    add_damage(r, c, inf);
    c.asks_overwrite = r.pick(2);
    c.used = run_case::used_t(r.pick(3));
    count_in_clusters(r, c);
    return c;
}
