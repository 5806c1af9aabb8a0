#pragma once
// TKeshTask: one task of the heroine, the object she was sent to. The task is one kind of
// visit, held as a variant: a machine, a shower, a station or an item to pick up, never two
// at once and never none. It owns nothing it points at: each link is weak, so a task whose
// object has left play (a station with no room drops a returned item) reads as stale instead
// of pointing at freed memory. Code that differs per kind visits the variant.

#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

class TBrellumCustomer;
class TMachines;
class TRequestItem;
class TShower;
class TStations;

// Lets std::visit take one lambda per alternative.
template <class... Handlers>
struct TOverloaded : Handlers... {
  using Handlers::operator()...;
};
template <class... Handlers>
TOverloaded(Handlers...) -> TOverloaded<Handlers...>;

struct TKeshTask {
  // A visit to one object of type T.
  template <class T>
  struct Visit {
    std::weak_ptr<T> object;
  };
  using MachineVisit = Visit<TMachines>;
  using ShowerVisit = Visit<TShower>;
  using StationVisit = Visit<TStations>;
  using ItemPickup = Visit<TRequestItem>;
  using Target = std::variant<MachineVisit, ShowerVisit, StationVisit, ItemPickup>;

  Target target;
  // A visit to a machine sent for the customer on it: that customer. None for a visit the
  // machine itself asked for (a free dirty or broken one) and for every other visit. Not part
  // of what the task is: a second click on him is the same visit.
  std::optional<std::weak_ptr<TBrellumCustomer>> sentTo;

  template <class T>
  static TKeshTask For(const std::shared_ptr<T>& object) {
    return TKeshTask{Visit<T>{object}, std::nullopt};
  }

  template <class T>
  bool Is() const {
    return std::holds_alternative<Visit<T>>(target);
  }
  // The target while it is still in play, if the task is a visit of type T; else null.
  template <class T>
  std::shared_ptr<T> Live() const {
    const auto* visit = std::get_if<Visit<T>>(&target);
    return visit ? visit->object.lock() : nullptr;
  }
  // Whether the target has left play.
  bool IsGone() const {
    return std::visit([](const auto& visit) { return visit.object.expired(); }, target);
  }

  // The same kind of visit to the same object; an object that has gone still equals itself.
  bool operator==(const TKeshTask& other) const {
    if (target.index() != other.target.index()) return false;
    return std::visit(
        [&other](const auto& mine) {
          const auto& theirs = std::get<std::decay_t<decltype(mine)>>(other.target);
          return !mine.object.owner_before(theirs.object) && !theirs.object.owner_before(mine.object);
        },
        target);
  }
};
