#include "tools/qzpack/archive_packer.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

#include "core/io/archive_directory.h"

namespace fs = std::filesystem;

bool BuildArchive(const std::vector<TPackedFile>& files, std::vector<uint8_t>& archive,
                  std::string& error) {
  std::vector<TArchiveEntry> entries;
  entries.reserve(files.size());
  for (const TPackedFile& f : files) {
    if (f.name.size() > 255) {
      error = "name longer than 255 bytes: " + f.name;
      return false;
    }
    entries.push_back({f.name, 0, 0});
  }
  uint64_t offset = ArchiveDirectorySize(entries);
  for (size_t i = 0; i < files.size(); ++i) {
    uint64_t end = offset + files[i].data.size();
    if (end > std::numeric_limits<uint32_t>::max()) {
      error = "archive would exceed 4 GB at " + files[i].name;
      return false;
    }
    entries[i].offset = uint32_t(offset);
    entries[i].length = uint32_t(files[i].data.size());
    offset = end;
  }
  archive = WriteArchiveDirectory(entries);
  archive.reserve(size_t(offset));
  for (const TPackedFile& f : files) archive.insert(archive.end(), f.data.begin(), f.data.end());
  return true;
}

bool CollectFolder(const fs::path& folder, std::vector<TPackedFile>& files, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    error = "not a folder: " + folder.string();
    return false;
  }
  files.clear();
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    if (!in) {
      error = "cannot read " + it->path().string();
      return false;
    }
    TPackedFile file;
    file.name = it->path().lexically_relative(folder).generic_string();
    file.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    files.push_back(std::move(file));
  }
  if (ec) {
    error = "cannot list " + folder.string() + ": " + ec.message();
    return false;
  }
  std::sort(files.begin(), files.end(),
            [](const TPackedFile& a, const TPackedFile& b) { return a.name < b.name; });
  return true;
}

bool PackFolder(const fs::path& folder, const fs::path& archivePath, std::string& error) {
  std::vector<TPackedFile> files;
  std::vector<uint8_t> archive;
  if (!CollectFolder(folder, files, error)) return false;
  // An archive written into the folder it packs must not swallow its own earlier version.
  std::error_code ec;
  const fs::path target = fs::weakly_canonical(archivePath, ec);
  if (!ec) {
    std::erase_if(files, [&](const TPackedFile& f) {
      std::error_code same;
      return fs::weakly_canonical(folder / f.name, same) == target && !same;
    });
  }
  if (!BuildArchive(files, archive, error)) return false;
  std::ofstream out(archivePath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(archive.data()), std::streamsize(archive.size()));
  out.close();
  if (!out) {
    error = "cannot write " + archivePath.string();
    return false;
  }
  return true;
}
