#include "service/API_Adaptor_Deleting.h"

void API_Adaptor_Deleting::checkQueues()
{
    // The one request has been sent; the timer calling this touches nothing of us afterwards.
    delete this;
}
