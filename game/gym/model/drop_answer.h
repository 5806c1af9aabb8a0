#pragma once
// What letting go of a carried customer over a place (a machine, the mat, a shower) does.
// Each place answers it from one rule, and both the pointer over the place (is she shown
// seated there, is its ring lit?) and the drop itself (is she seated, and if not, what is
// said?) act on that one answer: what the player sees while dragging is what the drop does.

enum class TDropOutcome {
  kNoCustomer,  // nobody is carried: the release is a click on the place
  kSeats,       // the place takes her
  kOwnPlace,    // her own place, with work left for her: she goes back to it
  kNotWanted,   // nothing she has still to do is done here
  kTaken,       // someone else uses the place
  kOutOfOrder,  // she would use it, but it is broken (or dirty)
};

struct TDropAnswer {
  TDropOutcome outcome = TDropOutcome::kNoCustomer;
  // Dragged over the place she is shown there as seated: where it takes her, or takes her
  // back. Elsewhere she hangs faint under the pointer.
  bool looksSeated = false;
  // The string-table label of the word said over the place when it does not take her; none
  // where nothing needs saying (nobody carried, her own place).
  const char* why = nullptr;

  static TDropAnswer Seats() { return {TDropOutcome::kSeats, true, nullptr}; }
  static TDropAnswer OwnPlace() { return {TDropOutcome::kOwnPlace, true, nullptr}; }
  static TDropAnswer Refused(TDropOutcome outcome, const char* why) { return {outcome, false, why}; }
};
