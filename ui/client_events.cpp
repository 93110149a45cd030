/*
 * Hands out one shared ClientEvents, built at the first call of instance().
 */
#include "ui/client_events.h"

namespace orvenna {

ClientEvents& ClientEvents::instance()
{
    static ClientEvents events;
    return events;
}

}  // namespace orvenna
