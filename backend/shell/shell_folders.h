#pragma once
// TShellFolders: the folders of the platform record. Made when the record is built: the
// executable's path and folder, and the working folder the program was started in, after
// which the working folder becomes the executable's folder. The per-user, common and desktop
// folders start as the executable's folder; Resolve gives them their real places.

#include "core/base/str.h"

class TShellFolders {
 public:
  // Reads the executable's path and the working folder, then moves into the executable's folder.
  TShellFolders();

  // The data folders of the game (unless `keepBesideProgram`: an embedded program without a
  // hosting page keeps its files beside the executable), then "-wd=" from the command line.
  void Resolve(const str& gameName, bool keepBesideProgram, const str& commandLine);

  const str& ExecutablePath() const { return executablePath_; }
  const str& ExecutableFolder() const { return executableFolder_; }  // with its trailing separator
  const str& StartupFolder() const { return startupFolder_; }
  const str& UserFolder() const { return userFolder_; }
  const str& CommonFolder() const { return commonFolder_; }
  const str& DesktopFolder() const { return desktopFolder_; }

 private:
  str executablePath_;
  str executableFolder_;
  str startupFolder_;
  str userFolder_;
  str commonFolder_;
  str desktopFolder_;
};
