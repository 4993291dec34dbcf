#pragma once

#include <memory>

class QObject;

namespace vqd {

class Transport;

// The transport the tuner and vqd-tool talk through: the simulated processors
// when VQD_TRANSPORT=sim, the USB HID devices otherwise.
std::unique_ptr<Transport> createTransport(QObject* parent = nullptr);

} // namespace vqd
