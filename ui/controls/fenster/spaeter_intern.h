#pragma once
// Completing a task from the dispatcher queue, so that whoever awaits it resumes after
// the completing call (a window's close) has finished, never inside it.

#include "base/zusage.h"
#include "ui/core/dispatcher.h"

namespace ostrel::ui {

template <class T>
void ErfuelleSpaeter(Zusage<T> zusage, T wert) {
  if (Dispatcher* d = Dispatcher::get_Aktuell(); d && d->PostKontext([zusage, wert]() mutable { zusage.Erfuelle(wert); }))
    return;
  if (auto* k = Synchronisationskontext::Aktueller()) {
    k->Post([zusage, wert]() mutable { zusage.Erfuelle(wert); });
    return;
  }
  zusage.Erfuelle(std::move(wert));
}

}  // namespace ostrel::ui
