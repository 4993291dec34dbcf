/*
 * Hands out a firmware upgrade in small parts. load() puts each image behind a read cursor and
 * resets the per-image states. Each next() call returns the start step, or advances one image, PAN
 * before DSP before MCU. Each image's state goes 0 (nothing sent), 1 (opening steps sent), 2
 * (image done). The part that empties the last remaining image adds the finish step, and after
 * that next() returns nothing.
 */
#include "UpgradeSequencer.h"

namespace vqd {

void UpgradeSequencer::load(const FirmwareFile& file)
{
    m_dsp = file.dsp;
    m_mcu = file.mcu;
    m_pan = file.pan;
    if (file.hasMcu())
        m_mcuCheck = file.mcuCheck;
    if (file.hasPan())
        m_panCheck = file.panCheck;
    m_dspAddress = 0;
    m_panState = 0;
    m_dspState = 0;
    // A PAN or DSP part restarts the processor before the MCU part runs.
    m_mcuState = file.hasDsp() || file.hasPan() ? 1 : 0;
    m_startPending = true;
    m_finished = false;
    m_total = file.totalSteps;
}

QVector<UpgradeSequencer::Step> UpgradeSequencer::next()
{
    QVector<Step> out;
    if (m_finished)
        return out;
    if (m_startPending) {
        m_startPending = false;
        out.append(Step{Start, {}});
    } else if (!m_pan.isEmpty() || m_panState == 1) {
        nextPan(out);
    } else if (!m_dsp.isEmpty()) {
        nextDsp(out);
    } else {
        nextMcu(out);
    }
    return out;
}

// Start, and any id not listed, falls to the 20-second default.
int UpgradeSequencer::answerLimitSeconds(int step)
{
    switch (step) {
    case Restart:
        return 8;
    case Erase:
        return 40;
    case DspBlock:
        return 10;
    case PanHead:
    case McuHead:
        return 12;
    case PanBlock:
    case McuBlock:
        return 5;
    case PanCheck:
    case Finish:
        return 3;
    default:
        return 20;
    }
}

UpgradeSequencer::Remaining& UpgradeSequencer::Remaining::operator=(const QByteArray& image)
{
    m_image = image;
    m_at = 0;
    return *this;
}

QByteArray UpgradeSequencer::Remaining::take(int count)
{
    // mid() stops at the end of the image, so the last take returns only what is left and the
    // cursor lands exactly on the image size.
    const QByteArray front = m_image.mid(m_at, count);
    m_at += front.size();
    return front;
}

// A block of 48 bytes: what is left of the image, then 0xFF.
QByteArray UpgradeSequencer::padded(QByteArray bytes)
{
    // A 30-byte tail gets 18 bytes of 0xFF; a full 48-byte block gets none.
    bytes.append(QByteArray(BlockSize - bytes.size(), char(0xFF)));
    return bytes;
}

void UpgradeSequencer::finish(QVector<Step>& out)
{
    // The step carries the MCU check even when the file had no MCU image.
    out.append(Step{Finish, QByteArray(1, char(m_mcuCheck))});
    m_finished = true;
}

void UpgradeSequencer::nextPan(QVector<Step>& out)
{
    if (m_panState == 0) {
        out.append(Step{Restart, QByteArray(RestartPayload, '\0')});
        out.append(Step{Restart, QByteArray(RestartPayload, '\0')});
        // A PAN image shorter than the head is zero-filled to four bytes.
        out.append(Step{PanHead, m_pan.take(HeadSize).leftJustified(HeadSize, '\0')});
        m_panState = 1;
    }
    if (!m_pan.isEmpty())
        out.append(Step{PanBlock, padded(m_pan.take(BlockSize))});
    if (m_pan.isEmpty()) {
        out.append(Step{PanCheck, QByteArray(1, char(m_panCheck))});
        m_panState = 2;
        // Otherwise the finish step is left to the DSP or MCU part on a later call.
        if (m_mcu.isEmpty() && m_dsp.isEmpty())
            finish(out);
    }
}

void UpgradeSequencer::nextDsp(QVector<Step>& out)
{
    if (m_dspState == 0) {
        out.append(Step{Restart, QByteArray(RestartPayload, '\0')});
        out.append(Step{Erase, QByteArray(RestartPayload, '\0')});
        m_dspState = 1;
    }
    QByteArray payload(BlockSize, '\0');
    for (int i = 0; i < HeadSize; ++i)
        payload[i] = char((m_dspAddress >> (8 * i)) & 0xFF);
    // The test is strictly greater, so a remainder of exactly 44 bytes goes out as the last block.
    if (m_dsp.size() > DspBlockData) {
        payload.replace(HeadSize, DspBlockData, m_dsp.take(DspBlockData));
        m_dspAddress += DspBlockData;
        out.append(Step{DspBlock, payload});
        return;
    }
    // The loader takes the last block's bytes from the start of the payload,
    // over the address, and the address does not move.
    const QByteArray last = m_dsp.take(DspBlockData);
    // Example: with 20 bytes left, payload bytes 0..19 hold the data and bytes 20..47 stay zero.
    payload.replace(0, last.size(), last);
    out.append(Step{DspBlock, payload});
    m_dspState = 2;
    if (m_mcu.isEmpty())
        finish(out);
}

void UpgradeSequencer::nextMcu(QVector<Step>& out)
{
    if (m_mcuState == 0) {
        out.append(Step{Restart, QByteArray(RestartPayload, '\0')});
        m_mcuState = 1;
    }
    if (m_mcuState == 1) {
        out.append(Step{McuHead, m_mcu.take(HeadSize).leftJustified(HeadSize, '\0')});
        m_mcuState = 2;
    }
    if (!m_mcu.isEmpty())
        out.append(Step{McuBlock, padded(m_mcu.take(BlockSize))});
    if (m_mcu.isEmpty())
        finish(out);
}

} // namespace vqd
