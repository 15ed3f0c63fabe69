#pragma once

#include "core/startup/options.h"

namespace quorlen {

// Opens the scene that --edit names in the editing view: by its name, its location, or its file in the project. The
// script, if one is given, then runs once and may set the scene's fields. Without a project, the built-in content
// serves.
void EditScene(const Options& options);

}  // namespace quorlen
