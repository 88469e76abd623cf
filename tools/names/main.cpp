// inffirst-names: shows the two INF names an INFFIRST.COM holds, or writes a
// copy of it with new ones, refusing any name the program could not use
// safely.
//
//   inffirst-names IN.COM
//   inffirst-names IN.COM OUT.COM [--source NAME] [--target NAME]
#include "names_tool.h"

#include <cstdio>
#include <cstring>

enum { status_done = 0, status_refused = 1, status_usage = 2 };

// Arrays indexed by name_kind, whose values are the tags' bytes 1 and 2, so
// that entry 0 stays unused.
enum { kind_slots = target_name + 1 };

struct arguments {
    std::vector<std::string> files;
    std::string names[kind_slots];
    bool given[kind_slots] = {};
};

static int refuse(const std::string &text)
{
    std::fprintf(stderr, "inffirst-names: %s\n", text.c_str());
    return status_refused;
}

static int usage(const std::string &text)
{
    std::fprintf(stderr, "inffirst-names: %s\n"
                         "usage: inffirst-names IN.COM [OUT.COM [--source NAME] [--target NAME]]\n",
                 text.c_str());
    return status_usage;
}

// Returns an empty text, or what is wrong with the command line.
static std::string parse(int argc, char **argv, arguments *args)
{
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        const int is_source = std::strcmp(arg, "--source") == 0;
        if (is_source || std::strcmp(arg, "--target") == 0) {
            const name_kind kind = is_source ? source_name : target_name;
            if (i + 1 == argc)
                return std::string(arg) + " needs a name";
            if (args->given[kind])
                return std::string(arg) + " is given twice";
            args->given[kind] = true;
            args->names[kind] = argv[++i];
        } else if (arg[0] == '-' && arg[1] != 0) {
            return std::string(arg) + ": not an option of this tool";
        } else {
            args->files.push_back(arg);
        }
    }
    const bool renaming = args->given[source_name] || args->given[target_name];
    if (args->files.empty())
        return "no input file given";
    if (args->files.size() > 2)
        return args->files[2] + ": one file too many";
    if (args->files.size() == 2 && !renaming)
        return args->files[1] + ": an output file needs --source or --target";
    if (args->files.size() == 1 && renaming)
        return "new names need an output file";
    return "";
}

int main(int argc, char **argv)
{
    arguments args;
    const std::string wrong = parse(argc, argv, &args);
    if (!wrong.empty())
        return usage(wrong);

    const std::string &in_path = args.files[0];
    std::string image;
    std::string refusal = read_file(in_path, &image);
    if (!refusal.empty())
        return refuse(refusal);
    name_field fields[kind_slots];
    std::string names[kind_slots];
    for (const name_kind kind : {source_name, target_name}) {
        refusal = find_name_field(image, kind, &fields[kind]);
        if (refusal.empty())
            refusal = read_name_field(image, fields[kind], &names[kind]);
        if (!refusal.empty())
            return refuse(in_path + ": " + refusal);
    }

    if (args.files.size() == 1) {
        std::printf("source %s\ntarget %s\n", names[source_name].c_str(), names[target_name].c_str());
        // A hand-patched binary is checked as a new name would be.
        refusal = check_names(names[source_name], names[target_name]);
        return refusal.empty() ? status_done : refuse(in_path + ": " + refusal);
    }

    for (const name_kind kind : {source_name, target_name})
        if (args.given[kind])
            names[kind] = upper_case_name(args.names[kind]);
    refusal = check_names(names[source_name], names[target_name]);
    if (!refusal.empty())
        return refuse(refusal);
    for (const name_kind kind : {source_name, target_name})
        write_name_field(&image, fields[kind], names[kind]);
    refusal = write_file(args.files[1], image);
    return refusal.empty() ? status_done : refuse(refusal);
}
