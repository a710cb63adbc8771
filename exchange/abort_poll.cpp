// The replay's abort poll: the Escape key unless the command gives its own.
#include <utility>

#include "common/MyFunc.h"
#include "exchange/JwwGaibu.h"

void TJGdata::SetAbortPoll(std::function<bool()> poll) { w_AbortPoll = std::move(poll); }

bool TJGdata::ReplayAborted() const { return w_ReplayAborted; }

bool TJGdata::PollAbort() {
    const bool stop = w_AbortPoll ? w_AbortPoll() : EscPressed();
    if (stop) w_ReplayAborted = true;
    return stop;
}
