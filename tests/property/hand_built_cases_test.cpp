// Runs that once broke a property, each kept as the machine that showed it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/start.h"
#include "reorder/reorder.h"
#include "tests/property/run_case.h"
#include "tests/sim/sim_dos.h"

namespace {

// Its length matters as well as its bytes. It is 43 bytes long, and the tables add semicolons to
// reach sizes other files have: 43 + 1 gives 44, the size of the NETINF.INF in INF of the wildcard
// case, and 43 + 60 gives 103, the size of both 9VANTORP.INF files in another. The cases built
// with ours.size() follow a change of this text, but those with written-out numbers would lose the
// match.
const std::string ours = "[Version]\r\nSignature=$CHICAGO$\r\nClass=Net\r\n";

// Both tests pass their cases through here. A case names no expected result of its own: it passes
// when the run gives back no line about a broken property, whatever exit status it ended with.
void expect_every_property(const run_case &c)
{
    // Gathering the lines first gives one failure per machine that lists what broke together,
    // since one fault can break several properties at once, such as a lost file and a false claim
    // of success.
    std::string broken;
    for (const std::string &line : run_and_check(c))
        broken += line + "\n";
    // EXPECT, unlike ASSERT, lets the caller's loop go on to the next machine after a failure. The
    // streamed text is evaluated on failure alone, so describe costs nothing for a case that
    // passes.
    EXPECT_TRUE(broken.empty()) << describe(c) << broken;
}

}  // namespace

TEST(HandBuiltCases, KeepEveryProperty)
{
    const struct {
        const char *label;
        run_case c;
    } cases[] = {
        // The copy in TEMP would not take the attributes once its source was gone.
        {"failed attribute call on a copy",
         {"C:\\WINDOWS", "C:\\WINDOWS", "C:\\DRIVER",
          {{"C:\\WINDOWS\\INF\\", "", 0x10}, {"C:\\WINDOWS\\INF\\A.INF", "a", 0x23},
           {"C:\\DRIVER\\NETINF.INF", ours, 0x20}},
          {{case_fault::failing_service, "C:\\WINDOWS\\INF\\TEMP\\A.INF", "set_attr", 0}}}},
        // An old copy of ours of our size survives its delete and passes for ours.
        {"old copy of ours of the same size",
         {"C:\\WINDOWS", "C:\\WINDOWS", "C:\\DRIVER",
          {{"C:\\WINDOWS\\INF\\", "", 0x10}, {"C:\\WINDOWS\\INF\\QUILMARK.INF", std::string(ours.size(), 'o'), 0x21},
           {"C:\\WINDOWS\\INF\\A.INF", "a", 0x20}, {"C:\\DRIVER\\NETINF.INF", ours, 0x20}},
          {{case_fault::failing_service, "C:\\WINDOWS\\inf\\QUILMARK.INF", "set_attr", 0}}}},
        // What an interrupted run leaves, and a second file of the same name.
        {"a different OEM0.INF of the same size in INF, the one in TEMP read-only",
         {"C:\\WINDOWS", "C:\\WINDOWS", "C:\\DRIVER",
          {{"C:\\WINDOWS\\INF\\", "", 0x10}, {"C:\\WINDOWS\\INF\\OEM0.INF", "current", 0x20},
           {"C:\\WINDOWS\\INF\\TEMP\\OEM0.INF", "earlier", 0x21}, {"C:\\DRIVER\\NETINF.INF", ours, 0x20}},
          {}}},
        {"started from TEMP, INF holding another NETINF.INF of the same size",
         {"C:\\WINDOWS", "C:\\WINDOWS", "C:\\WINDOWS\\INF\\TEMP",
          {{"C:\\WINDOWS\\INF\\", "", 0x10}, {"C:\\WINDOWS\\INF\\NETINF.INF", std::string(ours.size(), 'n'), 0x20},
           {"C:\\WINDOWS\\INF\\TEMP\\NETINF.INF", ours, 0x20}},
          {}}},
        {"system B.INF: its TEMP copy takes no attributes, and its delete fails",
         {"C:\\WINDOWS", "C:\\WINDOWS", "C:\\DRIVER",
          {{"C:\\WINDOWS\\INF\\", "", 0x10}, {"C:\\WINDOWS\\INF\\B.INF", "b", 0x24}, {"C:\\DRIVER\\NETINF.INF", ours, 0x20}},
          {{case_fault::failing_service, "C:\\WINDOWS\\INF\\TEMP\\B.INF", "set_attr", 0},
           {case_fault::failing_command, "del C:\\WINDOWS\\INF\\TEMP\\B.INF", "", 0}}}},
        // A 9vantorp.inf that survived its delete was once held to its leftover's attributes.
        {"9vantorp.inf moved out, its delete back fails (from the fuzzer)",
         {"C:\\WINDOWS", "C:\\WINDOWS", "C:\\DRIVER",
          {{"C:\\WINDOWS\\INF\\", "", 0x10}, {"C:\\WINDOWS\\INF\\MSNET.TXT", "", 0x23},
           {"C:\\WINDOWS\\INF\\9VANTORP.INF", std::string(511, 'm'), 0x23}, {"C:\\WINDOWS\\INF\\TEMP\\", "", 0x10},
           {"C:\\WINDOWS\\INF\\TEMP\\QUILMARK.INF", std::string(511, 'm'), 0x23},
           {"C:\\DRIVER\\NETINF.INF", ours + std::string(63, ';'), 0x20}},
          {{case_fault::failing_command, "del C:\\WINDOWS\\INF\\TEMP\\9VANTORP.INF", "", 0}}}},
        // The copy in TEMP kept COPY's attributes; merged with the file back, it added its archive bit.
        {"read-only A.INF: its TEMP copy takes no attributes, and its delete fails (from the fuzzer)",
         {"C:\\WINDOWS", "C:\\WINDOWS", "C:\\DRIVER",
          {{"C:\\WINDOWS\\INF\\", "", 0x10}, {"C:\\WINDOWS\\INF\\A.INF", "d", 0x01},
           {"C:\\WINDOWS\\INF\\{}~-@^_`.INF", "d", 0x01}, {"C:\\DRIVER\\NETINF.INF", ours + std::string(30, ';'), 0x20}},
          {{case_fault::failing_command, "del C:\\WINDOWS\\INF\\TEMP\\A.INF", "", 0},
           {case_fault::failing_service, "C:\\WINDOWS\\INF\\TEMP\\A.INF", "set_attr", 0}}}},
        // The old copy's attributes could be neither cleared nor read, so it was
        // taken for gone, and MS-DOS 6.2's COPY of ours asked before writing over it.
        {"an old QUILMARK.INF whose attribute calls both fail, COPY asking (from the fuzzer)",
         {"C:\\WINDOWS", "C:\\WINDOWS", "C:\\DRIVER",
          {{"C:\\WINDOWS\\INF\\", "", 0x10}, {"C:\\WINDOWS\\INF\\A.INF", "u", 0x24},
           {"C:\\WINDOWS\\INF\\QUILMARK.INF", "", 0x27}, {"C:\\DRIVER\\NETINF.INF", ours, 0x20}},
          {{case_fault::failing_service, "C:\\WINDOWS\\inf\\QUILMARK.INF", "set_attr", 0},
           {case_fault::failing_service, "C:\\WINDOWS\\inf\\QUILMARK.INF", "get_attr", 0}},
          true}},
        // Once kept as generator inputs.
        {"W with a slash, and old copies of ours in INF and TEMP, declined",
         {"C:/WINDOWS", "", "C:\\DRIVER",
         {{"C:\\WINDOWS\\INF\\", "", 0x10},
         {"C:\\WINDOWS\\INF\\{}~-@^_`.INF", std::string(17, 'u'), 0x20},
         {"C:\\WINDOWS\\INF\\Z.INF", std::string(511, 'i'), 0x07},
         {"C:\\WINDOWS\\INF\\QUILMARK.INF", std::string(72, 'd'), 0x21},
         {"C:\\WINDOWS\\INF\\9VANTORP.INF", "bb", 0x27},
         {"C:\\WINDOWS\\INF\\OEM0.INF", "d", 0x23},
         {"C:\\WINDOWS\\INF\\TEMP\\", "", 0x10},
         {"C:\\WINDOWS\\INF\\A.IN", std::string(17, 'e'), 0x06},
         {"C:\\WINDOWS\\INF\\TEMP\\9VANTORP.INF", "o", 0x07},
         {"C:\\WINDOWS\\INF\\TEMP\\NOTES.TXT", std::string(511, 'b'), 0x04},
         {"C:\\WINDOWS\\INF\\TEMP\\QUILMARK.INF", std::string(72, 'd'), 0x07},
         },
         {{case_fault::failing_command, "copy C:/WINDOWS\\INF\\9VANTORP.INF C:/WINDOWS\\INF\\TEMP", "", 0}, {case_fault::pressed_key, "", "", 27}}}},
        {"9vantorp.inf in INF and TEMP",
         {"C:\\WINDOWS", "C:\\WINDOWS", "C:\\DRIVER",
         {{"C:\\WINDOWS\\INF\\", "", 0x10},
         {"C:\\WINDOWS\\INF\\DRVDATA.BIN", std::string(103, 'j'), 0x06},
         {"C:\\WINDOWS\\INF\\NET0.INF", std::string(300, 'r'), 0x06},
         {"C:\\WINDOWS\\INF\\DRVIDX.BIN", std::string(17, 'q'), 0x20},
         {"C:\\WINDOWS\\INF\\NETINF.INF", std::string(511, 'q'), 0x06},
         {"C:\\WINDOWS\\INF\\{}~-@^_`.INF", "h", 0x22},
         {"C:\\WINDOWS\\INF\\9VANTORP.INF", std::string(103, 'b'), 0x01},
         {"C:\\WINDOWS\\INF\\MSNET.TXT", std::string(103, 'u'), 0x27},
         {"C:\\WINDOWS\\INF\\TEMP\\", "", 0x10},
         {"C:\\WINDOWS\\INF\\\x80""\xe9"".INF", "t", 0x22},
         {"C:\\WINDOWS\\INF\\TEMP\\{}~-@^_`.INF", "h", 0x22},
         {"C:\\WINDOWS\\INF\\TEMP\\DEEP.INF\\", "", 0x10},
         {"C:\\WINDOWS\\INF\\TEMP\\9VANTORP.INF", std::string(103, 'b'), 0x01},
         {"C:\\DRIVER\\NETINF.INF", ours + std::string(60, ';'), 0x20},
         },
         {}}},
        {"system 9vantorp.inf survives its delete and stays in TEMP on a full disk",
         {"C:\\WINDOWS", "C:\\WINDOWS", "C:\\DRIVER",
         {{"C:\\WINDOWS\\INF\\", "", 0x10},
         {"C:\\WINDOWS\\INF\\9VANTORP.INF", std::string(511, 'h'), 0x04},
         {"C:\\DRIVER\\NETINF.INF", ours + std::string(58, ';'), 0x20},
         },
         {{case_fault::full_disk, "", "", 578}}}},
        {"hidden 9vantorp.inf survives its delete, its TEMP copy takes no attributes, full disk",
         {"C:\\WIN95", "C:\\WIN95", "C:\\DRIVER",
         {{"C:\\WIN95\\INF\\", "", 0x10},
         {"C:\\WIN95\\INF\\DRVDATA.BIN", std::string(300, 'a'), 0x20},
         {"C:\\WIN95\\INF\\INF.INF", std::string(100, 'w'), 0x24},
         {"C:\\WIN95\\INF\\QUILMARK.INF", std::string(100, 'c'), 0x21},
         {"C:\\WIN95\\INF\\\x80""\xe9"".INF", std::string(300, 'w'), 0x27},
         {"C:\\WIN95\\INF\\A.IN", std::string(300, 'o'), 0x22},
         {"C:\\WIN95\\INF\\README", "", 0x06},
         {"C:\\WIN95\\INF\\9VANTORP.INF", "pp", 0x23},
         {"C:\\WIN95\\INF\\Z.INF", "qq", 0x20},
         {"C:\\DRIVER\\NETINF.INF", ours + std::string(48, ';'), 0x20},
         },
         {{case_fault::failing_service, "C:\\WIN95\\INF\\TEMP\\9VANTORP.INF", "set_attr", 0}, {case_fault::full_disk, "", "", 332}}}},
        {"W with a wildcard, NETINF.INF in INF and a cut-off copy of it in TEMP",
         {"C:\\WIN*", "", "C:\\DRIVER",
         {{"C:\\WINDOWS\\INF\\", "", 0x10},
         {"C:\\WINDOWS\\INF\\SUB.INF\\", "", 0x10},
         {"C:\\WINDOWS\\INF\\NET0.INF", std::string(44, 'a'), 0x22},
         {"C:\\WINDOWS\\INF\\DRVIDX.BIN", std::string(511, 'x'), 0x24},
         {"C:\\WINDOWS\\INF\\TEMP\\", "", 0x10},
         {"C:\\WINDOWS\\INF\\9VANTORP.INF", "r", 0x22},
         {"C:\\WINDOWS\\INF\\DRVDATA.BIN", "", 0x20},
         {"C:\\WINDOWS\\INF\\MSNET.TXT", std::string(100, 'z'), 0x27},
         {"C:\\WINDOWS\\INF\\NETINF.INF", std::string(44, 'm'), 0x24},
         {"C:\\WINDOWS\\INF\\TEMP\\NETINF.INF", std::string(31, 'm'), 0x04},
         {"C:\\DRIVER\\NETINF.INF", ours + std::string(1, ';'), 0x20},
         },
         {{case_fault::failing_command, "del C:\\WIN*\\INF\\TEMP\\9VANTORP.INF", "", 0}}}},
        {"delete back of a read-only, hidden, system NETINF.INF fails",
         {"C:\\WINDOWS", "C:\\WINDOWS", "C:\\DRIVER",
         {{"C:\\WINDOWS\\INF\\", "", 0x10},
         {"C:\\WINDOWS\\INF\\NETINF.INF", std::string(511, 'r'), 0x07},
         {"C:\\WINDOWS\\INF\\Z.INF", std::string(102, 'l'), 0x23},
         {"C:\\WINDOWS\\INF\\DRVDATA.BIN", std::string(100, 'u'), 0x00},
         {"C:\\WINDOWS\\INF\\LAYOUT.INF", "uu", 0x02},
         {"C:\\DRIVER\\NETINF.INF", ours + std::string(59, ';'), 0x20},
         },
         {{case_fault::failing_command, "del C:\\WINDOWS\\INF\\TEMP\\NETINF.INF", "", 0}, {case_fault::pressed_key, "", "", 266}}}},
        {"delete back of a read-only file fails",
         {"C:\\WINDOWS", "C:\\WINDOWS", "C:\\DRIVER",
         {{"C:\\WINDOWS\\INF\\", "", 0x10},
         {"C:\\WINDOWS\\INF\\OEM0.INF", std::string(17, 'l'), 0x24},
         {"C:\\WINDOWS\\INF\\C.INF", std::string(17, 'h'), 0x01},
         {"C:\\WINDOWS\\INF\\TEMP\\", "", 0x10},
         {"C:\\DRIVER\\NETINF.INF", ours + std::string(27, ';'), 0x21},
         },
         {{case_fault::failing_command, "del C:\\WINDOWS\\INF\\TEMP\\C.INF", "", 0}, {case_fault::failing_service, "C:\\WINDOWS\\inf\\QUILMARK.INF", "get_attr", 0}}}},
        {"delete back of a plain file fails (from the fuzzer)",
         {"C:\\WINDOWS", "C:\\WINDOWS", "C:\\DRIVER",
         {{"C:\\WINDOWS\\INF\\", "", 0x10},
         {"C:\\WINDOWS\\INF\\A.INF", std::string(511, 'n'), 0x20},
         {"C:\\WINDOWS\\INF\\DRVIDX.BIN", std::string(74, 'n'), 0x20},
         {"C:\\WINDOWS\\INF\\NET1.INF", std::string(100, 'g'), 0x00},
         {"C:\\WINDOWS\\INF\\A.IN", std::string(100, 'j'), 0x24},
         {"C:\\WINDOWS\\INF\\MSNET.TXT", std::string(100, 'b'), 0x06},
         {"C:\\DRIVER\\NETINF.INF", ours + std::string(31, ';'), 0x20},
         },
         {{case_fault::failing_command, "del C:\\WINDOWS\\INF\\TEMP\\A.INF", "", 0}}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        expect_every_property(c.c);
    }
}

namespace {

// Makes an entry whose clusters the disk counts as free, so a later allocation may write over
// them. The table uses passed_by to choose when: 0 where the capture file takes the cluster, and 4
// where the capture file and the copies out of A.INF, B.INF and C.INF pass it by (1 + 3) and a
// copy back would take it. Another INF file in damaged_machine would mean counting that 4 again.
// With a file, check_files accepts other bytes under its name in INF and TEMP, because
// damaged_name matches by name.
case_entry on_free_clusters(const std::string &path, const std::string &bytes, unsigned attr, int passed_by)
{
    case_entry e{path, bytes, attr};
    // The qualified name picks the enumerator; the bare name would mean this function.
    e.damage = case_entry::on_free_clusters;
    e.passed_by = passed_by;
    return e;
}

case_entry cross_linked(const std::string &path, size_t size, unsigned attr, const std::string &other)
{
    case_entry e{path, std::string(size, 'x'), attr};
    e.damage = case_entry::cross_linked;
    e.other = other;
    return e;
}

// Makes a directory whose cluster holds the given strings where "." and ".." belong. Even the two
// right names in the wrong order count as other bytes. For a TEMP like this check_claims wants the
// run to stop early: with exit_check_disk it does not return at once but goes on to require that
// nothing ran except the "set" into the capture file and its delete, and that no attribute
// changed.
case_entry over_other_bytes(const std::string &path, const std::vector<std::string> &junk)
{
    // A directory has no bytes of its own to compare, so they stay empty and the contents go in
    // junk; 0x10 is fixed because this damage is used for directories alone.
    case_entry e{path, "", 0x10};
    e.damage = case_entry::over_other_bytes;
    e.junk = junk;
    return e;
}

// W\INF with three INF files, TEMP (or a file) as given, and ours.
run_case damaged_machine(const std::vector<case_entry> &damaged, bool asks_overwrite = true)
{
    // The three files differ in size and B.INF is read-only as well (0x21), so a mix-up of bytes
    // or lost attributes shows. Cases add their own file as D.INF, or reuse A.INF, B.INF or C.INF
    // when a clash is wanted.
    run_case c{"C:\\WINDOWS", "C:\\WINDOWS", "C:\\DRIVER",
               {{"C:\\WINDOWS\\INF\\", "", 0x10}, {"C:\\WINDOWS\\INF\\A.INF", std::string(300, 'a'), 0x20},
                {"C:\\WINDOWS\\INF\\B.INF", std::string(100, 'b'), 0x21},
                {"C:\\WINDOWS\\INF\\C.INF", std::string(511, 'c'), 0x20}},
               {}};
    // The damaged entries go in after W\INF and its three files and before ours, so a table can
    // rely on INF being listed ahead of whatever it adds beneath it.
    c.entries.insert(c.entries.end(), damaged.begin(), damaged.end());
    c.entries.push_back({"C:\\DRIVER\\NETINF.INF", ours, 0x20});
    // The table below leaves this at its default of true, so COPY asks before writing over a file
    // in each of its cases, not just in the one about leftovers.
    c.asks_overwrite = asks_overwrite;
    return c;
}

}  // namespace

// What power cuts inside md, rd and del left on MS-DOS 4 and FreeDOS, and
// MS-DOS 6.2's COPY, which asks before it writes over a file.
TEST(HandBuiltCases, DamagedDisksKeepEveryProperty)
{
    const std::string temp = "C:\\WINDOWS\\INF\\TEMP\\";
    const struct {
        const char *label;
        run_case c;
    } cases[] = {
        // MS-DOS 4, cut in the last rd: the capture passes the cluster by, and
        // so do the copies out; a copy back would take TEMP's own cluster.
        {"TEMP over a free cluster that a copy back would take",
         damaged_machine({on_free_clusters(temp, "", 0x10, 4)})},
        {"TEMP over a free cluster that the capture file takes",
         damaged_machine({on_free_clusters(temp, "", 0x10, 0)})},
        // FreeDOS, cut in the first md: TEMP's cluster holds the environment listing.
        {"TEMP over the bytes of an environment listing",
         damaged_machine({over_other_bytes(temp, {"COMSPEC=C", ":\\COMMAND", ".COM\r\nPA"})})},
        {"TEMP over bytes that name an INF file", damaged_machine({over_other_bytes(temp, {"B.INF", "A.INF"})})},
        {"TEMP with its dot entries the wrong way round", damaged_machine({over_other_bytes(temp, {"..", "."})})},
        // MS-DOS 4, cut in a del of a file of more than one cluster.
        {"a file over a freed chain in INF",
         damaged_machine({on_free_clusters("C:\\WINDOWS\\INF\\D.INF", std::string(3000, 'd'), 0x20, 1000)})},
        {"a file over a freed chain in INF that the capture file takes",
         damaged_machine({on_free_clusters("C:\\WINDOWS\\INF\\D.INF", std::string(3000, 'd'), 0x20, 0)})},
        {"a file over a freed chain in TEMP, its good copy in INF",
         damaged_machine({{"C:\\WINDOWS\\INF\\D.INF", std::string(3000, 'd'), 0x20}, {temp, "", 0x10},
                          on_free_clusters(temp + "D.INF", std::string(3000, 'd'), 0x20, 1000)})},
        {"a file over a freed chain in INF, its good copy in TEMP",
         damaged_machine({on_free_clusters("C:\\WINDOWS\\INF\\D.INF", std::string(3000, 'd'), 0x21, 1000),
                          {temp, "", 0x10}, {temp + "D.INF", std::string(3000, 'd'), 0x21}})},
        // MS-DOS 6.2's COPY would ask before it writes over a leftover in TEMP.
        {"copies left in TEMP by an interrupted run",
         damaged_machine({{temp, "", 0x10}, {temp + "A.INF", std::string(300, 'a'), 0x20},
                          {temp + "C.INF", std::string(20, 'c'), 0x20}})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        expect_every_property(c.c);
    }
}

// MS-DOS reads a file's first cluster without its FAT entry, so a file over
// a freed chain of two clusters reads its first 2048 bytes without error:
// the compare with a short copy in TEMP passes, and once the next file took
// the first cluster the chain ends there and the file reads short. Only
// the entry check before the first change tells these apart.
TEST(HandBuiltCases, FreedChainsThatTheFirstClusterHides)
{
    const std::string temp = "C:\\WINDOWS\\INF\\TEMP\\";
    const std::string two_clusters(2548, 'f');
    const struct {
        const char *label;
        run_case c;
    } cases[] = {
        // From the generator: the compare takes the copy in TEMP for one cut
        // short, and deletes it; then the file itself can not be read.
        {"a file over a freed chain in INF, a short copy of it in TEMP",
         {"c:\\windows", "C:\\WINDOWS", "C:\\DRIVER",
          {{"C:\\WINDOWS\\INF\\", "", 0x10}, {"C:\\WINDOWS\\INF\\B.INF", std::string(511, 'g'), 0x27},
           {"C:\\WINDOWS\\INF\\NET0.INF", std::string(511, 'o'), 0x23},
           {"C:\\WINDOWS\\INF\\A.INF", std::string(100, 'n'), 0x01},
           {"C:\\WINDOWS\\INF\\INF.INF", std::string(71, 't'), 0x01},
           {"C:\\WINDOWS\\INF\\README", std::string(17, 'i'), 0x21}, {temp, "", 0x10},
           {temp + "B.INF", std::string(511, 'g'), 0x23}, {temp + "INF.INF", std::string(21, 't'), 0x00},
           {temp + "NET0.INF", std::string(511, 'o'), 0x02}, {temp + "A.INF", std::string(37, 'n'), 0x23},
           {"C:\\DRIVER\\NETINF.INF", ours + std::string(28, ';'), 0x20},
           on_free_clusters("C:\\WINDOWS\\INF\\OEM0.INF", std::string(2548, 'a'), 0x02, 3),
           {temp + "OEM0.INF", std::string(50, 'a'), 0x20}},
          {{case_fault::failing_command, "rd c:\\windows\\INF\\TEMP", "", 0},
           {case_fault::failing_service, "c:\\windows\\INF\\TEMP", "set_attr", 0}},
          true}},
        {"a file over a freed chain in TEMP whose first cluster the capture file takes",
         damaged_machine({{temp, "", 0x10}, on_free_clusters(temp + "NET1.INF", two_clusters, 0x04, 0),
                          {"C:\\WINDOWS\\INF\\NET1.INF", two_clusters, 0x20}})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        expect_every_property(c.c);
    }
}

// A del in TEMP cut after it freed the chain, and a file written since
// outside W\INF took the clusters: the two directories' entries hold
// chains that look whole, and only the rest of the drive shows that
// another file holds them. The run ends before any change, naming the
// entry, and the other file keeps its clusters.
TEST(HandBuiltCases, CrossLinksWithAFileOutsideTheInfDirectory)
{
    const std::string temp = "C:\\WINDOWS\\INF\\TEMP\\";
    // The damaged entries come after ours, whose cluster they share.
    auto after_ours = [](std::vector<case_entry> damaged) {
        run_case c = damaged_machine({});
        c.entries.insert(c.entries.end(), damaged.begin(), damaged.end());
        return c;
    };
    case_entry written_since{"C:\\NEW.TXT", std::string(900, 'n'), 0x20};
    written_since.damage = case_entry::joining_chain;
    written_since.other = temp + "APPLETS.INF";
    const struct {
        const char *label;
        run_case c;
        std::string named, outside;
    } cases[] = {
        {"a file in TEMP over the cluster of our own INF file",
         after_ours({{temp, "", 0x10}, cross_linked(temp + "D.INF", 17, 0x20, "C:\\DRIVER\\NETINF.INF")}),
         temp + "D.INF", "C:\\DRIVER\\NETINF.INF"},
        {"a file in INF over the cluster of WIN.INI",
         after_ours({cross_linked("C:\\WINDOWS\\INF\\D.INF", 11, 0x20, "C:\\WINDOWS\\WIN.INI")}),
         "C:\\WINDOWS\\INF\\D.INF", "C:\\WINDOWS\\WIN.INI"},
        // Its chain starts on a lower free cluster and runs on through the
        // two that TEMP\APPLETS.INF still names.
        {"a file written to C:\\ through the freed clusters of a file in TEMP",
         after_ours({{temp, "", 0x10}, {temp + "APPLETS.INF", std::string(2548, 'p'), 0x20}, written_since}),
         temp + "APPLETS.INF", "C:\\NEW.TXT"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        expect_every_property(c.c);
        stage_case(c.c);
        const std::vector<unsigned long> held = sim_chain(c.outside);
        EXPECT_EQ(com_main(), exit_check_disk);
        const std::vector<std::string> calls = sim_transcript();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "check entries -> damaged: " + c.named), calls.end());
        EXPECT_NE(sim_console().find(c.named), std::string::npos);
        EXPECT_FALSE(sim_on_free_clusters(c.outside)) << c.outside << "'s clusters were freed";
        EXPECT_EQ(sim_chain(c.outside), held);
    }
}

// The discovery's listing is written before the check: it takes the lowest
// free cluster, a damaged file's too, whose bytes are then the listing's;
// when its del then fails, the file's chain is the listing's, which the
// check holds sound, and the run goes on over a damaged drive.
TEST(HandBuiltCases, TheListingTakesTheClusterOfADamagedFile)
{
    const std::string temp = "C:\\WINDOWS\\INF\\TEMP\\";
    run_case c = damaged_machine({{temp, "", 0x10}, on_free_clusters(temp + "A.INF", std::string(100, 'a'), 0x20, 0)});
    c.faults.push_back({case_fault::failing_command, "del c:envtemp.txt", "", 0});
    expect_every_property(c);
}
