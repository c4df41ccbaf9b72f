// Compiled only to build the test programs' precompiled headers, with their flags (CMakeLists.txt).
