#pragma once

#include "service/ServiceResponse.h"

/** Sends the request on the calling thread and reads its answer into the response, outside any
    client: nothing is kept in a response store and no change message is sent. The response is
    reset first, then holds the request, the answer's text (empty without a connection), its
    JSON as a tree (empty for text that is no JSON) and the service clock at arrival.
    Blocks for up to `readResponseNowTimeoutMs` to connect, plus the transfer.
*/
ServiceResponse& readResponseNow (ServiceResponse& response, const juce::URL& request);

/** Connection time-out of `readResponseNow`. */
inline constexpr int readResponseNowTimeoutMs = 5000;
