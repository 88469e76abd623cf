// Reading the input whole and writing the output so that it appears only
// complete: a refused or failed run must leave no file a vendor could ship.
#include "names_tool.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

std::string read_file(const std::string &path, std::string *contents)
{
    FILE *in = std::fopen(path.c_str(), "rb");
    if (in == nullptr)
        return path + ": can not be read (" + std::strerror(errno) + ")";
    contents->clear();
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, in)) > 0)
        contents->append(buf, got);
    const int failed = std::ferror(in);
    std::fclose(in);
    if (failed)
        return path + ": can not be read";
    return "";
}

static int write_all(int fd, const std::string &contents)
{
    size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 0;
        done += n;
    }
    return 1;
}

std::string write_file(const std::string &path, const std::string &contents)
{
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(&temp[0]);
    if (fd < 0)
        return path + ": can not be written (" + std::strerror(errno) + ")";
    // mkstemp makes the file private; give it the mode any new file gets.
    const mode_t mask = umask(0);
    umask(mask);
    int ok = fchmod(fd, 0666 & ~mask) == 0 && write_all(fd, contents);
    ok = close(fd) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0)
        return "";
    const std::string reason = std::strerror(errno);
    unlink(temp.c_str());
    return path + ": can not be written (" + reason + ")";
}
