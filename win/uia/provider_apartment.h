#pragma once

namespace win::uia {

// The windows' thread's single-threaded apartment, in which UI Automation
// calls the providers (they ask for COM threading). It is made when the
// first provider is about to be handed out, on a reader's first
// WM_GETOBJECT, which comes on the windows' thread: a run that no assistive
// tool asks about never loads COM. It stays until the last window is gone,
// when the program leaves it.
void EnterProviderApartment();
void LeaveProviderApartment() noexcept;

}  // namespace win::uia
