/*
 * Opens each data.N the first time its number is asked for and answers later size and read calls
 * from the stored result.
 */
#include "gamedata/archive_files_on_disk.h"

#include "platform/platform.h"

namespace vantrell {

DiskArchiveFiles::Opened& DiskArchiveFiles::open(unsigned number) {
    const auto known = opened_.find(number);
    if (known != opened_.end()) {
        return known->second;
    }
    const std::filesystem::path path = folder_ / platform::path_from_utf8(archive_file_name(number));
    Opened opened;
    opened.file = platform::ReadOnlyFile::open(path);
    if (opened.file) {
        opened.status = Status::Ok;
    } else {
        // The failed open does not say why, so a path that exists but would not open becomes
        // Unreadable.
        opened.status = platform::entry_exists(path) ? Status::Unreadable : Status::Missing;
    }
    // A failed open is stored too, so it is not tried again. Map entries do not move on later
    // inserts, so the returned reference stays valid.
    return opened_.emplace(number, std::move(opened)).first->second;
}

ArchiveFiles::Size DiskArchiveFiles::size(unsigned number) {
    const Opened& opened = open(number);
    return {opened.status, opened.file ? opened.file->size() : 0};
}

bool DiskArchiveFiles::read_at(unsigned number, std::uint64_t offset, std::span<std::uint8_t> out) {
    const Opened& opened = open(number);
    return opened.file && opened.file->read_at(offset, out);
}

}  // namespace vantrell
