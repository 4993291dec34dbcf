/*
 * Returns the HID transport when built with HID support and the simulator is not selected,
 * otherwise the simulator.
 */
#include "TransportFactory.h"

#include "SimTransport.h"
#ifdef VQD_HAVE_HID
#include "HidTransport.h"
#endif

namespace vqd {

std::unique_ptr<Transport> createTransport(QObject* parent)
{
#ifdef VQD_HAVE_HID
    if (!SimTransport::isSelected())
        return std::make_unique<HidTransport>(parent);
#endif
    return std::make_unique<SimTransport>(parent);
}

} // namespace vqd
