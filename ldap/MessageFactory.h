#pragma once
// Received messages as objects of their class: a plain table from the
// operation number to a maker.
#include <cstdint>
#include <memory>
#include "CMsgBase.h"

namespace corvane {

// A new, empty message of the class for operation `op` (0 to 17; anything
// else is 17, unknown).
std::unique_ptr<CMsgBase> CreateForOperation(int op);

// Decodes one whole received message (the outer SEQUENCE): its operation
// first, then the message of that class from the start. None when either
// decode fails.
std::unique_ptr<CMsgBase> CreateFromBytes(BerBytes bytes);

// The answer to `message`: the class of the next operation, with its message
// ID, result code and error message. None for an unknown operation.
std::unique_ptr<CMsgBase> MakeResponse(const CMsgBase& message);

// Milliseconds of the steady clock, as a received message's tick.
uint32_t MessageTick();

} // namespace corvane
