/* The floor under `--apply`: the least a program can do for the same result on disk. Reads all
 * of data.i and the three stored chunks that hold the game's tables, then writes eight files of
 * the sizes Vantrell writes. No parsing, checking, decompressing or generating.
 *
 * apply_floor DATA_I (ARCHIVE OFFSET SIZE)x3 OUT_DIR (NAME SIZE)x8 */

#define _XOPEN_SOURCE 700
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int fail(const char* what) {
    perror(what);
    return 1;
}

static int read_exactly(int fd, unsigned char* out, size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t got = pread(fd, out, size, offset);
        if (got <= 0) return -1;
        out += got;
        size -= (size_t)got;
        offset += got;
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 1 + 1 + 3 * 3 + 1 + 8 * 2) {
        fprintf(stderr, "usage: apply_floor DATA_I (ARCHIVE OFFSET SIZE)x3 OUT_DIR (NAME SIZE)x8\n");
        return 2;
    }
    int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) return fail(argv[1]);
    unsigned char* index = malloc((size_t)info.st_size + 1);
    if (!index || read_exactly(fd, index, (size_t)info.st_size, 0) != 0) return fail(argv[1]);
    close(fd);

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
        unsigned char* chunk = malloc(size + 1);
        if (!chunk || read_exactly(archive, chunk, size, offset) != 0) return fail(path);
        free(chunk);
    }
    if (archive >= 0) close(archive);

    const char* dir = argv[11];
    char path[4096];
    for (int i = 0; i < 8; ++i) {
        const char* name = argv[12 + 2 * i];
        const size_t size = (size_t)strtoull(argv[13 + 2 * i], NULL, 10);
        unsigned char* bytes = calloc(size + 1, 1);
        if (!bytes) return fail("calloc");
        memcpy(bytes, index, size < (size_t)info.st_size ? size : (size_t)info.st_size);
        snprintf(path, sizeof path, "%s/%s", dir, name);
        const int out = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0) return fail(path);
        size_t done = 0;
        while (done < size) {
            const ssize_t put = write(out, bytes + done, size - done);
            if (put <= 0) return fail(path);
            done += (size_t)put;
        }
        if (close(out) != 0) return fail(path);
        free(bytes);
    }
    free(index);
    return 0;
}
