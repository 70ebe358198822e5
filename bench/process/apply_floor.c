/* The floor under `--apply`: the least a program can do for the same result on disk, keeping the
 * same promise (every table replaced whole, on disk before its name points at it). Reads all of
 * data.i and the three stored chunks that hold the game's tables through one small buffer, then
 * writes eight files of the sizes Vantrell writes into a staging folder, flushes them with one
 * call, renames them into place and flushes the folder once. No parsing, checking, decompressing
 * or generating.
 *
 * apply_floor DATA_I (ARCHIVE OFFSET SIZE)x3 OUT_DIR (NAME SIZE)x8 */

#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static unsigned char buffer[1 << 16];

static int fail(const char* what) {
    perror(what);
    return 1;
}

/* `size` bytes at `offset`, through the buffer; a short read (the file shrank) is an error. */
static int read_through(int fd, off_t offset, size_t size) {
    while (size > 0) {
        const size_t want = size < sizeof buffer ? size : sizeof buffer;
        const ssize_t got = pread(fd, buffer, want, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return -1;
        offset += got;
        size -= (size_t)got;
    }
    return 0;
}

/* "dir/name" into `out`; -1 when it does not fit. */
static int join(char* out, size_t size, const char* dir, const char* name) {
    const int n = snprintf(out, size, "%s/%s", dir, name);
    return n < 0 || (size_t)n >= size ? -1 : 0;
}

static int write_all(int fd, size_t size) {
    while (size > 0) {
        const size_t want = size < sizeof buffer ? size : sizeof buffer;
        const ssize_t put = write(fd, buffer, want);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return -1;
        size -= (size_t)put;
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 1 + 1 + 3 * 3 + 1 + 8 * 2) {
        fprintf(stderr, "usage: apply_floor DATA_I (ARCHIVE OFFSET SIZE)x3 OUT_DIR (NAME SIZE)x8\n");
        return 2;
    }
    const int index = open(argv[1], O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (index < 0 || fstat(index, &info) != 0) return fail(argv[1]);
    if (read_through(index, 0, (size_t)info.st_size) != 0) return fail(argv[1]);
    close(index);

    const char* open_archive = NULL;
    int archive = -1;
    for (int i = 0; i < 3; ++i) {
        const char* path = argv[2 + 3 * i];
        const off_t offset = (off_t)strtoull(argv[3 + 3 * i], NULL, 10);
        const size_t size = (size_t)strtoull(argv[4 + 3 * i], NULL, 10);
        if (!open_archive || strcmp(open_archive, path) != 0) {
            if (archive >= 0) close(archive);
            archive = open(path, O_RDONLY | O_CLOEXEC);
            if (archive < 0) return fail(path);
            open_archive = path;
        }
        if (read_through(archive, offset, size) != 0) return fail(path);
    }
    if (archive >= 0) close(archive);

    const char* dir = argv[11];
    char staging[4096];
    if (join(staging, sizeof staging, dir, ".staging") != 0) return fail(dir);
    if (mkdir(staging, 0755) != 0 && errno != EEXIST) return fail(staging);
    char from[4096];
    char to[4096];
    for (int i = 0; i < 8; ++i) {
        if (join(from, sizeof from, staging, argv[12 + 2 * i]) != 0) return fail(staging);
        const int out = open(from, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0) return fail(from);
        if (write_all(out, (size_t)strtoull(argv[13 + 2 * i], NULL, 10)) != 0) return fail(from);
        if (close(out) != 0) return fail(from);
    }
    /* One flush for all eight files' data and names. */
    const int staged = open(staging, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (staged < 0 || syncfs(staged) != 0) return fail(staging);
    close(staged);
    for (int i = 0; i < 8; ++i) {
        if (join(from, sizeof from, staging, argv[12 + 2 * i]) != 0 || join(to, sizeof to, dir, argv[12 + 2 * i]) != 0)
            return fail(dir);
        if (rename(from, to) != 0) return fail(to);
    }
    const int folder = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || fsync(folder) != 0) return fail(dir);
    close(folder);
    return 0;
}
