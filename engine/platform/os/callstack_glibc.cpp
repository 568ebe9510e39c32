#include "engine/platform/os/callstack_glibc.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>

namespace Ko::Platform {
Bool WalkStack(void (*frame)(const char *name, void *user), void *user) {
  void *addresses[256];
  int count = backtrace(addresses, 256);
  if (count <= 0) return false;
  for (int i = 1; i < count; ++i) {  // 0 is this function
    Dl_info info;
    const char *name = "";
    char *demangled = nullptr;
    // Return addresses point after the call; look up the byte before so the caller's symbol is found.
    if (dladdr(static_cast<char *>(addresses[i]) - 1, &info) && info.dli_sname) {
      int status = 0;
      demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
      name = status == 0 && demangled ? demangled : info.dli_sname;
    }
    frame(name, user);
    std::free(demangled);
  }
  return true;
}
}  // namespace Ko::Platform
