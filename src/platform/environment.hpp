#pragma once

#include <initializer_list>
#include <string_view>

namespace rondo {

// A variable's value; empty when it is unset or set to nothing, which the C library and
// gettext take alike.
std::string_view environment_value(const char* name);

// The value of the first of the variables that is set to something, as the C library reads a
// locale category's variables.
std::string_view first_set_value(std::initializer_list<const char*> names);

}  // namespace rondo
