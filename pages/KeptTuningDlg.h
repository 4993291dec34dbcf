#pragma once

#include "FramelessDialog.h"

#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vqd {

// Asks, after connecting, whether the processor gets the tool's tuning or
// keeps its own, showing what differs ("processor -> tool", in user units).
// Accepted: send the tool's tuning. Rejected (the button, the close button or
// Escape): keep the processor's.
class KeptTuningDlg : public FramelessDialog
{
    Q_OBJECT
public:
    enum class Situation
    {
        OfflineChanges, // edits or a file load while the processor was not connected
        CutOffMuted,    // a download cut off part-way: the processor is muted
        CutOffSlot      // a slot store cut off part-way
    };

    KeptTuningDlg(Situation situation, int slot, bool withSlots, const QStringList& differences,
                  QWidget* parent = nullptr);

    QPushButton* sendButton() const { return m_send; }
    QPushButton* keepButton() const { return m_keep; }
    QPlainTextEdit* differencesView() const { return m_list; }

    static constexpr int DesignWidth = 520;
    static constexpr int DesignHeight = 380;

protected:
    void retranslate() override;

private:
    Situation m_situation;
    int m_slot;
    bool m_withSlots;
    QStringList m_differences;
    QLabel* m_text;
    QPlainTextEdit* m_list;
    QPushButton* m_keep;
    QPushButton* m_send;
};

} // namespace vqd
