#pragma once

#include <QObject>
#include <QString>

namespace vqd {

class LinkState;

// What pages and panels may see of the link: whether a processor is
// connected, its version, and signals that stay the same across connections
// (each connection has a communication thread of its own). It cannot open,
// close or write anything; the link controller drives it.
class LinkView : public QObject
{
    Q_OBJECT
public:
    explicit LinkView(const LinkState& state, QObject* parent = nullptr);

    bool isConnected() const;
    QString versionText() const;
    // The connected processor's path ("sim:NAME" for a simulator); empty when none.
    QString devicePath() const;

signals:
    void connectedChanged(bool connected);
    // The connect-time reads are complete: the image holds the processor's data.
    void allDataRead();
    // A status reply was mirrored; `changed` when a system value was rewritten.
    void statusMirrored(bool changed);
    void temperatureChanged(int level);
    // A batch transfer started, and how far it is (acknowledged requests).
    void transferStarted();
    void transferProgress(int acknowledged);

private:
    const LinkState& m_state;
};

} // namespace vqd
