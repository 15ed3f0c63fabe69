#pragma once

// The JSON library, for every file that uses it. Its internal checks raise a `FormatError` in place of ending the
// process, so that input it cannot take (a schema pattern beyond its regular expressions) is an error. Every file
// includes the library through here, so that all of them compile its templates alike.

#include "platform/base/errors.h"

#define RAPIDJSON_ASSERT(condition) \
  ((condition) ? void(0) : throw ::quorlen::FormatError("the JSON library refused: " #condition))

#include <rapidjson/document.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/internal/dtoa.h>
#include <rapidjson/internal/itoa.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/pointer.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/schema.h>
#include <rapidjson/stringbuffer.h>
