#pragma once
// THiscore ("HiscoreWindow"): the hiscore table. It shows ten rows of the current game
// mode's local table, or of the list the hiscore service sent for one category, with
// arrows for the game mode and the category, scrolling through the received list, and a
// status line while the service is asked or after it failed. The window never waits: it
// starts a request on the profile's hiscore client and polls it every 20 ms.
//
// The screen script finds it through the globals "GetState", "ScoreAvailable",
// "OnlineScoresSetUp" and "UpdateText" while it lives, and must define "UpdateButtons()",
// which the window calls after every change. With no service configured nothing offers to
// send a score: there is nowhere to send it.

#include <memory>

#include "core/base/str.h"
#include "core/ui/window.h"
#include "game/hiscores/script_globals_lease.h"

class THiscoreSubmit;
class TQzHiscores;
class TText;

class THiscore : public TWindow {
 public:
  enum State : int {
    kLocalView = 0,
    kAskingCategories = 1,
    kAskingScores = 2,
    kGlobalView = 4,
    kFailed = 5,
  };
  // What became of the last submission from this window.
  enum SubmissionResult : int { kNoSubmission = 0, kListed = 1, kNotListed = 2 };
  static constexpr int kRowCount = 10;

  static std::unique_ptr<TWindow> ClassId();

  THiscore();
  ~THiscore() override;

  const char* GetClassName() const override { return "THiscore"; }
  bool IsKindOf(const void* classId) const override {
    return classId == ClassIdOf(&THiscore::ClassId) || TWindow::IsKindOf(classId);
  }
  void FinishInit(TWindowStyle& style) override;
  bool HandleMessage(TMessage* message) override;
  bool OnAnimate() override;

  // Shows the rows and the status children that the state calls for.
  void UpdateText();

  int GetState() const { return state_; }
  bool ScoreAvailable();
  bool OnlineScoresSetUp() const;
  int GetSubmissionResult() const { return submission_; }
  int GetCategoryIndex() const { return category_; }
  int GetFirstRow() const { return firstRow_; }
  const str& GetErrorText() const { return error_; }
  TQzHiscores* GetClient() const { return client_; }

  // After the submission window saw its request through: the global list is asked for
  // again, and the result decides between the "congratulations" and "dnq" texts.
  void OnSubmitted(bool listed);
  // The submission window tells its owner when it goes.
  void ForgetSubmitWindow(THiscoreSubmit* window);
  // The submission window sends through the client, which lets go of any request of this
  // window under way; unless the submission is seen through, that request is made again
  // once the form has gone.
  void LendClient() { clientLent_ = true; }

 private:
  void AskForCategories();
  void AskForScores();
  // Asks for the current mode's list again: from the categories when none have come yet.
  void AskAgain();
  // Without a client, or one with no service configured, the request fails at once.
  bool FailsWithoutService();
  void StepGameMode(int step);
  void StepCategory(int step);
  void OpenSubmitWindow();
  // Returns the number of rows the table has.
  int FillRows(bool hiscoreLocal, bool hiscoreAnon);
  // The note shown over a table without rows: the local endless table has its own words,
  // since an endless run is not a finished day.
  const char* EmptyTableNote() const;
  // Logs, once per window, each child the layout must provide but lacks.
  void CheckLayout();
  // Shrinks the name's font from 20 until the name fits its window.
  void FitName(TText* name);
  // Runs the screen script's UpdateButtons().
  void UpdateButtons();
  void Refresh();
  // The named window on this window's screen, or null; the row and status windows are
  // looked up each time, so a layout that drops one cannot leave a stale pointer here.
  TWindow* Child(const char* name);
  TText* TextChild(const char* name);

  int state_ = kLocalView;
  int submission_ = kNoSubmission;
  TQzHiscores* client_ = nullptr;
  str error_;
  int category_ = 0;
  int firstRow_ = 0;
  THiscoreSubmit* submitWindow_ = nullptr;  // open above this window, not owned
  bool clientLent_ = false;
  bool layoutChecked_ = false;
  TScriptGlobalsLease globals_;
};
