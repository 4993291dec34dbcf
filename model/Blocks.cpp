/*
 * Implements the views' accessors. Every read or write holds the view's recursive lock, when it
 * has one, for its own duration, and two-byte values are stored low byte first.
 */
#include "Blocks.h"

#include <QByteArray>

namespace vqd {

std::unique_lock<std::recursive_mutex> ByteView::hold() const
{
    return m_lock ? std::unique_lock<std::recursive_mutex>(*m_lock)
                  : std::unique_lock<std::recursive_mutex>();
}

int ByteView::u8(int offset) const
{
    const auto locker = hold();
    return m_data[offset];
}

int ByteView::u16(int offset) const
{
    const auto locker = hold();
    // For example, bytes 0x34 then 0x12 read as 0x1234.
    return m_data[offset] | (m_data[offset + 1] << 8);
}

void ByteView::setU8(int offset, int value) const
{
    const auto locker = hold();
    m_data[offset] = quint8(value);
}

void ByteView::setU16(int offset, int value) const
{
    const auto locker = hold();
    m_data[offset] = quint8(value & 0xFF);
    m_data[offset + 1] = quint8((value >> 8) & 0xFF);
}

void OutputBlock::setBand(int band, int hz, int gainCode, int widthCode) const
{
    // The lock is recursive, so the three setters can take it again inside this hold.
    const auto locker = hold();
    setBandFrequency(band, hz);
    setBandGain(band, gainCode);
    setBandWidth(band, widthCode);
}

QByteArray SystemRecord::serialNumber() const
{
    const auto locker = hold();
    const char* text = reinterpret_cast<const char*>(m_data + sys::SerialNumber);
    // A field with no NUL gives all SerialNumberLength bytes.
    return QByteArray(text, int(qstrnlen(text, sys::SerialNumberLength)));
}

} // namespace vqd
