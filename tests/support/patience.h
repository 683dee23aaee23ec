#pragma once
// How long a test waits for what it waits on (a window shown, a dialog answered, a program
// started or ended, a file written, a thread's progress) before it fails. The waits are on the
// condition itself and end as soon as it holds; only a failing test waits this long. Qt's own
// default (5 s) is missed by a window drawn through Mesa's software renderer, or a program
// started, on a loaded machine of two cores running tests side by side, and under the
// sanitizers: every wait of a test gives this, never a shorter cap.
namespace brvtest {

constexpr int kPatienceMs = 60000;

} // namespace brvtest
