#pragma once

#include <string>

namespace engine {

// Compiles and links a GL program from vertex and fragment source. Returns the program's name,
// or 0 with the driver's log in error. Needs a current GL context.
unsigned BuildShaderProgram(const char* vertex, const char* fragment, std::string& error);

}  // namespace engine
