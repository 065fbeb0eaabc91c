/*
 * Keeps one ComScope in a function-local static: the first enter makes it, leaving destroys it,
 * and entering again in between changes nothing.
 */
#include "win/uia/provider_apartment.h"

#include <memory>
#include <new>

#include "win/base/scoped_calls.h"

namespace win::uia {
namespace {

std::unique_ptr<ComScope>& Apartment() {
  static std::unique_ptr<ComScope> apartment;
  return apartment;
}

}  // namespace

void EnterProviderApartment() {
  if (!Apartment()) Apartment().reset(new (std::nothrow) ComScope());
}

void LeaveProviderApartment() noexcept { Apartment().reset(); }

}  // namespace win::uia
