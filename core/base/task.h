#pragma once

// Task-list passes: the idle pass runs on every idle event, the frame pass just before
// a frame is drawn.
enum TTaskPass : int {
  kIdlePass = 0,
  kFramePass = 1,
};

// A unit of timed work run by a TTaskList. The list owns its tasks.
class TTask {
 public:
  TTask() = default;
  TTask(const TTask&) = delete;
  TTask& operator=(const TTask&) = delete;
  virtual ~TTask() = default;

  // Whether the task wants to run in this pass; a plain task runs in every pass.
  virtual bool IsDue(int pass) { return (void)pass, true; }
  // False tells the owning list to unlink and delete the task.
  virtual bool Run() = 0;
};
