#pragma once

#include "FirmwareFile.h"

#include <QByteArray>
#include <QVector>

namespace vqd {

// The upgrade steps of a firmware file, in the order the loader takes them:
// the start step, then the PAN image, the DSP image and the MCU image, each
// with its restart, head and closing steps. next() hands out one part at a
// time, up to and including one block step, so the link sends the file as it
// goes and never holds more than a few frames.
//
// Every byte of every image goes out exactly once. A sequence's closing steps
// follow its last block in the same part (the images are empty after it, so
// no later part would send them); a last block of exactly 48 bytes is a full
// block with no padding block after it; the MCU part leaves out its own
// restart when a PAN or DSP part has already restarted the processor.
class UpgradeSequencer
{
public:
    struct Step
    {
        int id;
        QByteArray payload;
        bool operator==(const Step& other) const { return id == other.id && payload == other.payload; }
    };

    enum StepId
    {
        PanHead = 49,
        PanBlock = 50,
        PanCheck = 51,
        Restart = 54,
        McuHead = 55,
        McuBlock = 56,
        Finish = 57,
        Erase = 58,
        DspBlock = 59,
        Start = 255,
    };
    static constexpr int BlockSize = 48;
    static constexpr int DspBlockData = 44;
    static constexpr int HeadSize = 4;
    static constexpr int RestartPayload = 16;

    // Starts over with `file`: images, DSP address and step states reset, the
    // start step pending. The checks of an earlier file stay where this one
    // has no such image: the finish step of a file without an MCU image
    // carries the last MCU check (0 when none was loaded).
    void load(const FirmwareFile& file);

    // The next part: the start step, or the next frames up to one block step.
    // Empty once the finish step has been handed out.
    QVector<Step> next();
    bool finished() const { return m_finished; }
    int totalSteps() const { return m_total; }
    quint8 mcuCheck() const { return m_mcuCheck; }

    // How long the processor may take to answer a step, in seconds.
    static int answerLimitSeconds(int step);

private:
    void nextPan(QVector<Step>& out);
    void nextDsp(QVector<Step>& out);
    void nextMcu(QVector<Step>& out);
    void finish(QVector<Step>& out);
    static QByteArray padded(QByteArray bytes);

    // What is left of an image: the parts handed out are passed over, not
    // cut off, so each block costs its own bytes and not a copy of the rest.
    class Remaining
    {
    public:
        Remaining& operator=(const QByteArray& image);
        bool isEmpty() const { return m_at >= m_image.size(); }
        int size() const { return m_image.size() - m_at; }
        // The next `count` bytes, or what is left when fewer remain.
        QByteArray take(int count);

    private:
        QByteArray m_image;
        int m_at = 0;
    };

    Remaining m_dsp;
    Remaining m_mcu;
    Remaining m_pan;
    quint8 m_mcuCheck = 0;
    quint8 m_panCheck = 0;
    quint32 m_dspAddress = 0;
    int m_panState = 0;
    int m_dspState = 0;
    int m_mcuState = 0;
    bool m_startPending = false;
    bool m_finished = true;
    int m_total = 0;
};

} // namespace vqd
