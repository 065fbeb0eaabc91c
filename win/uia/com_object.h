#pragma once

#include <new>
#include <utility>

#include "win/base/com_ptr.h"
#include "win/uia/automation_types.h"
#include "win/uia/call_threads.h"

namespace win::uia {

// Thrown inside a provider whose text box is gone.
struct ElementNotAvailable {};

// Runs the body of a provider's method and turns whatever it throws into
// the HRESULT the caller gets: no exception crosses into the caller's
// frames. windowThread is the thread of the box's window, where every call
// is to come.
template <typename Body>
HRESULT Guarded(DWORD windowThread, Body&& body) noexcept {
  CountProviderCall(windowThread);
  try {
    return body();
  } catch (const ElementNotAvailable&) {
    return kElementNotAvailable;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

// IUnknown for an object of one interface: a thread-safe count of
// references (clients may release from any thread) and QueryInterface for
// the interface and IUnknown. Made with a count of one, which the maker
// owns.
template <typename Interface>
class ComObject : public Interface {
 public:
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (IsEqualGUID(iid, kIUnknown) || IsEqualGUID(iid, iid_)) {
      *object = static_cast<Interface*>(this);
    } else if (void* self = Self(iid); self != nullptr) {
      *object = self;
    } else {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

 protected:
  explicit ComObject(const GUID& iid) : iid_(iid) {}
  virtual ~ComObject() = default;

  // The object itself as its own class's pointer, for a private interface
  // identifier under which a provider knows its own kind among the pointers
  // a client hands back; nullptr (no such identifier) by default.
  virtual void* Self(REFIID) { return nullptr; }

 private:
  const GUID& iid_;
  LONG references_ = 1;
};

}  // namespace win::uia
