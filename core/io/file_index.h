#pragma once
// The file index: at start-up every asset, every archive entry and every file of the user
// and common folders is entered in the file-name map under its short logical name, so
// "images/menu.png" opens assets/images/menu.png (or the entry of that name in an archive).

#include "core/base/str.h"

// Builds the index. The exclusion list is "final.txt", or "firstpeek.txt" with firstPeek,
// read from the working folder; then the assets folder (its archives first, so loose files
// replace archive entries), then, unless the setting "activex" is "1", the user and common
// folders under "user:" and "common:".
void BuildFileIndex(bool firstPeek);

// Adds the whitespace-separated names of the text to the exclusion set, lower-cased; the
// token "-*" forgets every name listed before it.
void ReadExclusionList(const str& text);

// Indexes a folder tree: keys are prefix + name with a prefix, else the path below the
// assets folder. Excluded names and ".svn" folders are skipped.
void ScanFolder(const str& folder, const str& prefix);
