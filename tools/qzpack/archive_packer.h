#pragma once
// Builds ".qzp" archives: the directory (see core/io/archive_directory.h) followed by the
// data of every entry, in directory order.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct TPackedFile {
  std::string name;  // the entry's logical name, '/'-separated
  std::vector<uint8_t> data;
};

// The bytes of an archive holding these files in the given order. Fails (false, with a
// reason) for a name longer than 255 bytes or an archive that would outgrow 32-bit offsets.
bool BuildArchive(const std::vector<TPackedFile>& files, std::vector<uint8_t>& archive,
                  std::string& error);

// Every regular file below folder, named by its path relative to the folder with '/'
// separators and sorted by name, so the same tree always packs to the same bytes.
bool CollectFolder(const std::filesystem::path& folder, std::vector<TPackedFile>& files,
                   std::string& error);

// CollectFolder + BuildArchive, written to archivePath. When the archive lies inside the
// folder, its own earlier version is left out.
bool PackFolder(const std::filesystem::path& folder, const std::filesystem::path& archivePath,
                std::string& error);
