#include "service/API_Adaptor_Deleting.h"

#include "service/ServiceSession.h"

void API_Adaptor_Deleting::announceUsageSession()
{
    if (ServiceSession::claimUsageSession())
        (new API_Adaptor_Deleting())->queueUsageSession();
}

void API_Adaptor_Deleting::checkQueues()
{
    // The one request has been sent; the timer calling this touches nothing of us afterwards.
    delete this;
}
