#pragma once
// Service<T>: the one form of a replaceable service. A program (or a test) installs an
// instance it owns; every other part reaches it through Get (null when none is installed)
// or Require. The slot holds a plain pointer: installing never takes ownership, so whoever
// built the instance uninstalls it before destroying it (an owner's destructor calls
// Uninstall; a test uses ScopedInstall, which puts back what was there). An interface
// reached from many places has a one-line accessor beside it, such as platform::os().
//
//   platform::Service<Os>::Install(&myOs);        // answers the previous instance
//   platform::Service<Os>::Require().MonotonicMs();
//   platform::Service<Os>::ScopedInstall guard(&fakeOs);  // restored at scope end
//
// The slot is atomic, so a thread that reads a service (the pointer thread, the sound
// thread) sees either the old or the new instance, never a torn one.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace platform {

template <class T>
class Service {
 public:
  // The installed instance, or null.
  static T* Get() { return Slot().load(std::memory_order_acquire); }

  // The installed instance; a missing one is a programming error that ends the program
  // with one line naming the service.
  static T& Require() {
    T* instance = Get();
    if (instance == nullptr) {
      std::fprintf(stderr, "no %s installed\n", typeid(T).name());
      std::abort();
    }
    return *instance;
  }

  // Installs `instance` (not owned; null uninstalls) and answers the previous one.
  static T* Install(T* instance) { return Slot().exchange(instance, std::memory_order_acq_rel); }

  // Uninstalls `instance` only if it is the one installed (an owner's destructor calls this,
  // so a newer instance installed meanwhile stays).
  static void Uninstall(T* instance) {
    T* expected = instance;
    Slot().compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
  }

  // Installs an instance for the life of a scope, then puts back what was there before.
  class ScopedInstall {
   public:
    explicit ScopedInstall(T* instance) : previous_(Install(instance)) {}
    ~ScopedInstall() { Install(previous_); }
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

   private:
    T* previous_;
  };

 private:
  static std::atomic<T*>& Slot() {
    static std::atomic<T*> slot{nullptr};
    return slot;
  }
};

}  // namespace platform
