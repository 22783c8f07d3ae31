#pragma once
// The entries of the Lookup page's query-type list: the text shown and the
// lookup type code (DnsTables.h) passed to the resolver.
#include <span>

namespace corvane {

struct LookupQueryType {
    const char* text;
    int code;
};

// With a name server: the nine classic types, ZONE last of them, then the
// types today's questions need (AAAA, TXT, SRV).
std::span<const LookupQueryType> ServerQueryTypes();
// With "(stack)": what the platform resolver can answer, A and PTR.
std::span<const LookupQueryType> StackQueryTypes();

} // namespace corvane
