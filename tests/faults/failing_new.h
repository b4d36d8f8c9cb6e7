// A global operator new that can be told to fail: the n-th allocation from now throws
// std::bad_alloc, as an exhausted heap makes it. Every other allocation is a plain malloc, so
// AddressSanitizer still sees (and LeakSanitizer checks) each one.
#pragma once

namespace failingnew {

// Makes allocation number `n` from now (0: the next one) throw; -1 turns failing off.
void FailAt(long n);

// Turns failing off; true when an allocation was made to fail since FailAt.
bool Stop();

}  // namespace failingnew
