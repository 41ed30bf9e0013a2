#pragma once

#include <cstdint>

namespace rondo::prep_messages {

// Why a library could not read or convert an input, in the words of kvxprep.
enum class library_reason : std::uint8_t {
  unknown_format,        // no container libsndfile knows
  malformed,             // a container it knows, but broken
  unsupported_encoding,  // a known container holding an encoding it does not decode
  system_error,          // the system failed a read or a seek
  not_decodable,         // any other reason libsndfile has
  out_of_memory,
  processing_failed,  // a step of the conversion could not go on
};

}  // namespace rondo::prep_messages
