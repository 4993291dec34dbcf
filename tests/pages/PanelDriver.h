#pragma once

#include "NumSpin.h"
#include "PageFixture.h"
#include "SimProcessor.h"

#include <QLineEdit>
#include <QTest>

// Drives the panels of the EQ page the way a user does, and reads what the
// simulated processor took from them.
namespace paneltest {

// Types over a number box and presses Enter, which applies the text.
inline void typeInto(vqd::NumSpin* box, const QString& text)
{
    box->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// One write of an output record, as the processor took it.
struct OutputWrite
{
    int channel;
    int record;
    QByteArray payload;
    bool operator==(const OutputWrite& o) const
    {
        return channel == o.channel && record == o.record && payload == o.payload;
    }
};

inline char* toString(const OutputWrite& w)
{
    return QTest::toString(QStringLiteral("output %1 record %2: %3")
                               .arg(w.channel)
                               .arg(w.record)
                               .arg(QString::fromLatin1(w.payload.toHex())));
}

// Request frames: sync bytes and start byte, kind (0xA1 write, 0xA2 read),
// device, group, class (4 output, 9 system), id, data id, two zero bytes,
// little-endian length, payload, check byte, end byte.
inline QVector<OutputWrite> outputWrites(const vqd::SimProcessor& processor)
{
    QVector<OutputWrite> writes;
    for (const QByteArray& f : processor.requestLog()) {
        if (f.size() < 16 || quint8(f[4]) != 0xA1 || f[7] != 4)
            continue;
        const int length = quint8(f[12]) | quint8(f[13]) << 8;
        writes.append({f[8], f[9], f.mid(14, length)});
    }
    return writes;
}

inline bool isStatusRead(const QByteArray& f)
{
    return f.size() > 9 && quint8(f[4]) == 0xA2 && f[7] == 9 && f[8] == 3;
}

// Waits until every edit made so far has been sent: the link asks for the
// processor's status only when its poll finds nothing left to send, and the
// second status read after now comes from a poll that started after the edits.
inline bool waitSent(const vqd::SimProcessor& processor)
{
    const int from = processor.requestLog().size();
    return QTest::qWaitFor(
        [&] {
            const QVector<QByteArray> log = processor.requestLog();
            int statusReads = 0;
            for (int i = from; i < log.size(); ++i)
                statusReads += isStatusRead(log.at(i)) ? 1 : 0;
            return statusReads >= 2;
        },
        10000);
}

// The 8 bytes of an output record as the processor holds them.
inline QByteArray processorRecord(const vqd::SimProcessor& processor, int channel, int record)
{
    return processor.outputBlock(channel).mid(record * 8, 8);
}

} // namespace paneltest
