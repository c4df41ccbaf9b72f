#pragma once
// nlohmann::json compiles its parser and serializer afresh in every file that reads or writes
// JSON, which was most of the build time of many of ours. Every file sees these declarations
// through the precompiled headers (sneak_precompiled_headers in CMakeLists.txt): they say that
// the parts are compiled once, in JsonTemplates.cpp.

#include <string>

#include <nlohmann/json.hpp>

// X(type) for each class compiled once: the serializers of both kinds of value, and the
// parser of text held in a string or read through a pointer range.
#define SNEAK_JSON_TEMPLATES(X)                                                                                      \
  X(nlohmann::detail::serializer<nlohmann::json>)                                                                    \
  X(nlohmann::detail::serializer<nlohmann::ordered_json>)                                                            \
  X(nlohmann::detail::lexer<nlohmann::json, nlohmann::detail::iterator_input_adapter<const char*>>)                  \
  X(nlohmann::detail::parser<nlohmann::json, nlohmann::detail::iterator_input_adapter<const char*>>)                 \
  X(nlohmann::detail::lexer<nlohmann::json, nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>)  \
  X(nlohmann::detail::parser<nlohmann::json, nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>) \
  X(nlohmann::detail::json_sax_dom_parser<nlohmann::json>)                                                           \
  X(nlohmann::detail::json_sax_dom_callback_parser<nlohmann::json>)

#define SNEAK_JSON_EXTERN(...) extern template class __VA_ARGS__;
SNEAK_JSON_TEMPLATES(SNEAK_JSON_EXTERN)
#undef SNEAK_JSON_EXTERN
