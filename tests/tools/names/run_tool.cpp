/*
 * Runs the tool under test in a child process and collects its exit status and both output
 * streams, with helpers for the files and directories a test needs. The output travels through two
 * temporary files instead of pipes, so the child can write any amount without blocking while the
 * parent waits. The helpers that read report failure only as an empty result, which looks the same
 * as an empty file or directory.
 */
#include "run_tool.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

std::string read_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

static std::string temp_base()
{
    const char *tmp = std::getenv("TMPDIR");
    return tmp != nullptr && *tmp != 0 ? tmp : "/tmp";
}

std::string make_scratch_dir()
{
    // mkdtemp replaces the six X's in place, so it needs the string's own buffer.
    std::string dir = temp_base() + "/names_tool_test.XXXXXX";
    return mkdtemp(&dir[0]) != nullptr ? dir : "";
}

std::vector<std::string> list_dir(const std::string &dir)
{
    std::vector<std::string> names;
    DIR *d = opendir(dir.c_str());
    if (d == nullptr)
        return names;
    while (const dirent *e = readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(d);
    // readdir promises no order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// The child's output goes to files outside dir, so that dir holds only what
// the tool itself wrote.
tool_run run_names_tool(const std::string &dir, const std::vector<std::string> &args)
{
    std::string out_path = temp_base() + "/names_tool_out.XXXXXX";
    std::string err_path = temp_base() + "/names_tool_err.XXXXXX";
    const int out_fd = mkstemp(&out_path[0]);
    const int err_fd = mkstemp(&err_path[0]);
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(NAMES_TOOL));
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    // The -1 stays when fork fails or a signal ends the child.
    tool_run run{-1, "", ""};
    const pid_t pid = fork();
    if (pid == 0) {
        // _exit skips the exit handlers and stdio buffers copied from the parent. A failed setup
        // or exec shows as status 127.
        if (chdir(dir.c_str()) != 0 || dup2(out_fd, 1) < 0 || dup2(err_fd, 2) < 0)
            _exit(127);
        execv(NAMES_TOOL, argv.data());
        _exit(127);
    }
    int wait_status = 0;
    if (pid > 0 && waitpid(pid, &wait_status, 0) == pid && WIFEXITED(wait_status))
        run.status = WEXITSTATUS(wait_status);
    close(out_fd);
    close(err_fd);
    run.out = read_bytes(out_path);
    run.err = read_bytes(err_path);
    unlink(out_path.c_str());
    unlink(err_path.c_str());
    return run;
}
