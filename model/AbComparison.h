#pragma once

#include <QByteArray>

namespace vqd {

class ParameterImage;

// Two tunings to compare by ear, A and B, each a copy of the current program
// (group 0) and the system items the pages edit (sources, master, roles, boot
// settings). The working copy is always the active side: edits go to it, and
// it is stored when the user switches. Switching puts the other side into the
// working copy; sending it is the caller's part (one download of the program).
class AbComparison
{
public:
    enum class Side
    {
        A,
        B
    };

    explicit AbComparison(ParameterImage& image);

    Side active() const { return m_active; }
    Side other() const { return m_active == Side::A ? Side::B : Side::A; }
    // Until the other side holds a tuning there is nothing to compare.
    bool comparing() const { return !m_stored[int(other())].isEmpty(); }

    // "Copy A to B" (or B to A): the other side becomes the working copy as it is now.
    void copyActiveToOther();
    // Stores the working copy as the active side and puts the other side into
    // it; an empty other side starts as a copy of the active one.
    void switchSides();
    // Both sides forgotten, A active: the working copy was replaced by the processor's.
    void reset();

    // What a side holds, as stored (empty while it holds nothing); the active
    // side's stored copy is the one of the last switch.
    QByteArray stored(Side side) const { return m_stored[int(side)]; }
    // The working copy as a side would store it.
    QByteArray capture() const;

private:
    void put(const QByteArray& tuning);

    ParameterImage& m_image;
    Side m_active = Side::A;
    QByteArray m_stored[2];
};

} // namespace vqd
