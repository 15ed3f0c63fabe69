/*
 * Keeps services in the order they were added and runs their optional init and uninit handlers.
 * The loops that call handlers walk a copy, so a handler may add or remove services meanwhile.
 */
#include "core/app/services.h"

#include <algorithm>

#include "platform/base/errors.h"

namespace quorlen {
namespace {

// A dead component gives null here, and the cast of null is null, so it is skipped.
void Uninit(IServer* service) {
  if (auto* handler = dynamic_cast<IServerUninitHandler*>(service)) handler->Uninit();
}

}  // namespace

void Services::Add(Entry entry) {
  if (!entry.Get()) throw MissingArgumentError("the service is missing");
  // Adding a service again keeps its first position.
  if (std::ranges::find(_services, entry) == _services.end()) _services.push_back(std::move(entry));
}

void Services::RemoveWhere(bool (*matches)(IServer*)) {
  for (const Entry& entry : std::vector(_services.rbegin(), _services.rend())) {
    if (!matches(entry.Get())) continue;
    Uninit(entry.Get());
    std::erase(_services, entry);
  }
}

void Services::InitAllServices() {
  // A service added during this pass is not initialised by it.
  for (const Entry& entry : std::vector(_services)) {
    if (auto* handler = dynamic_cast<IServerInitHandler*>(entry.Get())) handler->Init();
  }
}

void Services::ClearAllServices() {
  for (const Entry& entry : std::vector(_services.rbegin(), _services.rend())) Uninit(entry.Get());
  _services.clear();
}

std::vector<IServer*> Services::AllService() {
  std::vector<IServer*> living;
  for (const Entry& entry : _services) {
    if (entry.Get()) living.push_back(entry.Get());
  }
  return living;
}

}  // namespace quorlen
