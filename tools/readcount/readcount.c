/* Counts the sectors DOSBox reads from one disk image, for the bench: preloaded with
 * READCOUNT_IMAGE naming the image and READCOUNT_OUT the file that gets the count at exit.
 * DOSBox 0.74 opens an image with fopen64 and reads it one 512-byte sector per fread (the
 * four-kilobyte read(2)s underneath are stdio's buffering, which depends on the seeks), so
 * the count is the bytes fread hands back for that stream over 512: a figure that no
 * timing or host cache changes. The number of those freads is written beside it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#define SECTOR 512
#define MAX_STREAMS 8

static FILE *image_streams[MAX_STREAMS];
static unsigned long long bytes_read, read_calls;

static void *next(const char *name)
{
    void *fn = dlsym(RTLD_NEXT, name);
    if (!fn)
        abort();
    return fn;
}

/* The same file, however DOSBox's configuration spells its path. */
static int is_image(const char *path)
{
    const char *image = getenv("READCOUNT_IMAGE");
    struct stat a, b;
    return image && stat(image, &a) == 0 && stat(path, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

static FILE *remember(FILE *f, const char *path)
{
    if (f && is_image(path))
        for (int i = 0; i < MAX_STREAMS; i++)
            if (!image_streams[i]) {
                image_streams[i] = f;
                break;
            }
    return f;
}

static size_t count(FILE *f, size_t size, size_t items)
{
    for (int i = 0; i < MAX_STREAMS; i++)
        if (f && image_streams[i] == f) {
            bytes_read += size * items;
            read_calls++;
            break;
        }
    return items;
}

FILE *fopen(const char *path, const char *mode)
{
    static FILE *(*real)(const char *, const char *);
    if (!real)
        real = next("fopen");
    return remember(real(path, mode), path);
}

FILE *fopen64(const char *path, const char *mode)
{
    static FILE *(*real)(const char *, const char *);
    if (!real)
        real = next("fopen64");
    return remember(real(path, mode), path);
}

/* A stream closed and its address reused for another file must not be counted. */
int fclose(FILE *f)
{
    static int (*real)(FILE *);
    if (!real)
        real = next("fclose");
    for (int i = 0; i < MAX_STREAMS; i++)
        if (image_streams[i] == f)
            image_streams[i] = NULL;
    return real(f);
}

size_t fread(void *buf, size_t size, size_t n, FILE *f)
{
    static size_t (*real)(void *, size_t, size_t, FILE *);
    if (!real)
        real = next("fread");
    return count(f, size, real(buf, size, n, f));
}

/* What fread becomes where the compiler knows the buffer's size; DOSBox links both. */
size_t __fread_chk(void *buf, size_t buflen, size_t size, size_t n, FILE *f)
{
    static size_t (*real)(void *, size_t, size_t, size_t, FILE *);
    if (!real)
        real = next("__fread_chk");
    return count(f, size, real(buf, buflen, size, n, f));
}

__attribute__((destructor)) static void write_count(void)
{
    const char *out = getenv("READCOUNT_OUT");
    FILE *f = out ? fopen(out, "w") : NULL;
    if (!f)
        return;
    fprintf(f, "sectors=%llu calls=%llu\n", bytes_read / SECTOR, read_calls);
    fclose(f);
}
