#pragma once

#include "TransferBatch.h"

#include <QByteArray>
#include <QVector>

namespace vqd {

class ParameterImage;
struct PendingOperations;

// The tool's own tuning, kept across a connect. The connect-time reads replace
// the working copy with what the processor holds; when the tool held something
// the processor may not — edits made or a preset file loaded while
// disconnected, edits the link had not yet sent when it dropped, or a download
// the last link loss cut off — it is kept here first, so that the user can
// choose to send it or to keep the processor's. Nothing is kept when the tool
// held only what the processor last had.
class KeptTuning
{
public:
    // The system items the pages edit (everything before the device
    // information), the current program and the six slots.
    struct Bytes
    {
        QByteArray system;
        QByteArray group0;
        QVector<QByteArray> slotGroups;
    };

    // Why the user is asked.
    enum class Reason
    {
        None,
        OfflineChanges,
        CutOff
    };

    explicit KeptTuning(ParameterImage& image);

    // The link dropped: what the processor is known to hold becomes the
    // baseline for offline edits; `batch` is the muted batch in progress, if any.
    void linkDropped(const TransferBatch& batch);
    // Before the connect-time reads replace the working copy.
    void linkStarting();
    // After the connect-time reads: why the user should choose, or None (and
    // the kept tuning is dropped) when the tool holds what the processor holds.
    Reason processorRead();

    bool isOffered() const { return m_offered; }
    Reason reason() const { return m_reason; }
    const TransferBatch& cutBatch() const { return m_cut; }
    // Whether sending rewrites the six slots as well (a whole-machine file
    // loaded offline, or a whole-machine download cut off).
    bool includesSlots() const;
    const Bytes& tuning() const { return m_tuning; }

    // The user chose the tool's tuning: it goes back into the working copy and
    // the batch that writes it is raised. The caller holds off status mirroring.
    void send(PendingOperations& pending, int& selectedSlot);
    // The user chose the processor's tuning.
    void drop();

    static Bytes capture(const ParameterImage& image, bool shadow);
    // Writes all of `bytes` into the working copy of `image` (for a picture of a tuning, not the live image).
    static void put(ParameterImage& image, const Bytes& bytes);

private:
    void restore(bool withSlots, int slotNameOnly) const;

    ParameterImage& m_image;
    Bytes m_processor; // what the processor was last known to hold
    Bytes m_tuning;
    TransferBatch m_cut;
    bool m_kept = false;
    bool m_offered = false;
    Reason m_reason = Reason::None;
};

} // namespace vqd
