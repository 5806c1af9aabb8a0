#include "core/ui/window_script_host.h"

#include "core/app/platform.h"
#include "core/io/string_table.h"

namespace {

class TPlatformScriptHost : public TWindowScriptHost {
 public:
  TTaskList* GetTaskList() override {
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetTaskList() : nullptr;
  }
  bool SetClipboardText(const str& text) override {
    TPlatform* platform = TPlatform::GetInstance();
    return platform && platform->SetClipboardText(text);
  }
  void OpenBrowser(const str& url) override {
    if (TPlatform* platform = TPlatform::GetInstance()) platform->OpenBrowser(url);
  }
  str LookUpString(const str& label, const str (&arguments)[5]) override {
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* table = platform ? platform->GetStringTable() : nullptr;
    if (!table) return label;
    return table->GetString(label, arguments[0], arguments[1], arguments[2], arguments[3], arguments[4]);
  }
};

}  // namespace

std::unique_ptr<TWindowScriptHost> MakePlatformWindowScriptHost() { return std::make_unique<TPlatformScriptHost>(); }
