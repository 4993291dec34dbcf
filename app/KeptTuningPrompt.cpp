#include "KeptTuningPrompt.h"

#include "KeptTuningDlg.h"
#include "LinkController.h"
#include "ParameterImage.h"
#include "PresetDiff.h"

#include <QTimer>

namespace vqd {

KeptTuningPrompt::KeptTuningPrompt(ParameterImage& image, LinkController& link, QWidget* window)
    : QObject(window), m_image(image), m_link(link), m_window(window)
{
    // Asked from the event loop, so that the link's own slot has finished before the dialog runs its loop.
    connect(&link, &LinkController::keptTuningOffered, this,
            [this] { QTimer::singleShot(0, this, &KeptTuningPrompt::ask); });
}

QStringList KeptTuningPrompt::differences() const
{
    const KeptTuning& kept = m_link.keptTuning();
    ParameterImage processor;
    processor.initialise();
    const KeptTuning::Bytes now = KeptTuning::capture(m_image, false);
    KeptTuning::put(processor, now);
    ParameterImage tool;
    tool.initialise();
    KeptTuning::Bytes mine = kept.tuning();
    // Slots are compared only when sending would write them.
    if (!kept.includesSlots())
        mine.slotGroups = now.slotGroups;
    KeptTuning::put(tool, mine);
    return presetDifferences(processor, tool, true);
}

void KeptTuningPrompt::ask()
{
    const KeptTuning& kept = m_link.keptTuning();
    if (!kept.isOffered() || !m_link.isConnected())
        return;
    KeptTuningDlg::Situation situation = KeptTuningDlg::Situation::OfflineChanges;
    if (kept.reason() == KeptTuning::Reason::CutOff)
        situation = kept.cutBatch().muted ? KeptTuningDlg::Situation::CutOffMuted
                                          : KeptTuningDlg::Situation::CutOffSlot;
    KeptTuningDlg dialog(situation, kept.cutBatch().slot, kept.includesSlots(), differences(), m_window);
    const bool send = dialog.exec() == QDialog::Accepted;
    if (!m_link.isConnected())
        return; // still offered on the next connect
    if (send) {
        m_link.sendKeptTuning();
        emit tuningRestored();
    } else {
        m_link.keepProcessorTuning();
    }
}

} // namespace vqd
