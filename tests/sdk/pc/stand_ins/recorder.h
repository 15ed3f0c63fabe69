#pragma once

#include <string>
#include <utility>

// What a stand-in library shares with its test: the calls it has had, and the result of its next ones.
namespace {

std::string calls;
int result = 1;

int Record(const char* call, auto... texts) {
  calls += call;
  ((calls += ' ', calls += texts ? texts : "null"), ...);
  calls += ';';
  return result;
}

}  // namespace

extern "C" void TakeCalls(std::string* taken) { *taken = std::exchange(calls, {}); }
extern "C" void SetResult(int next) { result = next; }
