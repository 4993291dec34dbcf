#pragma once

#include <QLabel>

namespace vqd {

class LinkView;

// Beside the model name while the tool is connected to a simulated
// processor, so that nobody takes a demo or a bench tuning for the car's.
class SimulatedBadge : public QLabel
{
    Q_OBJECT
public:
    SimulatedBadge(const LinkView& link, QWidget* parent = nullptr);

    // A vqd-sim serves "sim:NAME"; the in-process one of the tests and
    // benchmarks is "loopback:NAME". A USB device is a hidraw path.
    static bool isSimulatedPath(const QString& path);

public slots:
    void refresh();

private:
    const LinkView& m_link;
};

} // namespace vqd
