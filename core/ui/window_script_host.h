#pragma once
// What the window script needs of the running application besides the window manager: the
// task list its coroutine's timer runs on, the clipboard, the browser and the string table.
// The default host asks TPlatform; tests pass their own.

#include <memory>

#include "core/base/str.h"

class TTaskList;

class TWindowScriptHost {
 public:
  virtual ~TWindowScriptHost() = default;
  // The list whose idle passes resume the script's coroutine; null when there is none.
  virtual TTaskList* GetTaskList() = 0;
  virtual bool SetClipboardText(const str& text) = 0;
  virtual void OpenBrowser(const str& url) = 0;
  // The string table's text for the label with up to five arguments.
  virtual str LookUpString(const str& label, const str (&arguments)[5]) = 0;
};

// The host backed by TPlatform (its task list, record and string table).
std::unique_ptr<TWindowScriptHost> MakePlatformWindowScriptHost();
