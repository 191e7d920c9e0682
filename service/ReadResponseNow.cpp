#include "service/ReadResponseNow.h"

#include "service/JsonToJuceReader.h"
#include "service/ServiceConnection.h"
#include "service/ServiceSession.h"

ServiceResponse& readResponseNow (ServiceResponse& response, const juce::URL& request)
{
    const auto answer = ServiceConnection::post (request, readResponseNowTimeoutMs);

    response = ServiceResponse();
    response.request = request;
    response.text = answer.value_or (juce::String());
    JsonToJuceReader().readJson (response.text, response.tree);
    response.receivedAt = ServiceSession::now();
    return response;
}
