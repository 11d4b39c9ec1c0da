#pragma once

// A broken invariant of the code (never of user input): reports "AssertionFailed:<expression>" with the
// source position on stderr and aborts.
[[noreturn]] void cadFatalError(const char* text, const char* file, int line);

#define CAD_ASSERT(expr) ((expr) ? (void)0 : cadFatalError("AssertionFailed:" #expr, __FILE__, __LINE__))
