// Writes the script reference to standard output.

#include <cstdio>
#include <exception>

#include "api_page.h"
#include "platform/base/threads.h"

int main() {
  using namespace quorlen;
  try {
    // The main thread is claimed before any type is described. Exceptions give status 1, and so
    // does a failed flush, since buffered text may first meet a full disk there.
    MainThread::Claim();
    TypeInfo::DescribeAll();
    std::vector<const TypeInfo*> types;
    for (const ScriptClass* type : ScriptClass::All()) types.push_back(static_cast<const TypeInfo*>(type));
    const std::string page = api::Page(std::move(types), api::ReadScriptNames());
    std::fwrite(page.data(), 1, page.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quorlen-api: %s\n", error.what());
    return 1;
  }
}
