#pragma once
// Special folders and absolute paths, over the platform's folder services.

#include "core/base/str.h"

// The absolute form of a path (it need not exist); empty on failure.
str GetFullPath(const str& path);

// Copies the absolute path of the user's desktop into buffer. Returns 0 on success, the
// size needed (text and NUL) when the buffer is too short, -1 when there is no desktop
// folder or no buffer.
int GetDesktopFolder(char* buffer, int size);

// Builds <data folder>/<publisher>/<game folder>/ and creates its folders: the data folder
// is the per-user one, or with `common` the one shared by all users; the publisher is the
// setting "publisher", "Mossgrave" when absent. Returns 0 on success with the path and its
// trailing "/" in buffer, the size needed (text and NUL) when the buffer is too short, -1
// on failure.
int GetDataFolder(bool common, const char* gameFolder, char* buffer, int size);
