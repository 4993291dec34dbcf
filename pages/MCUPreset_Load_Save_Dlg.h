#pragma once

#include "ClockTimer.h"
#include "PresetMessages.h"

#include <QVector>
#include <QWidget>

class QLabel;

namespace vqd {

class Clock;
class ComBoxBtn;
class PictureButton;
class SwitchButton;
class SystemPresetLoader;
struct PageContext;

// The preset panel of the Home page: the processor's six preset slots as
// buttons that recall a slot, or store the current program into it under a
// name (the switch chooses which); a right click, or Delete on the slot with
// the keyboard focus, deletes a slot. The box
// loads one of the three factory system presets.
//
// The panel only prepares the image and raises the pending-operation flags;
// the link turns them into the slot batches. It tells the window which slot a
// batch is for through slotSelected(), before it raises the flag.
class MCUPreset_Load_Save_Dlg : public QWidget, private PresetMessageSink
{
    Q_OBJECT
public:
    static constexpr int SlotCount = 6;
    // A system-preset box choice this soon after the panel was built or
    // retranslated comes from filling the box, not from the user.
    static constexpr int StartGuardMs = 1000;

    explicit MCUPreset_Load_Save_Dlg(PageContext& context, QWidget* parent = nullptr);
    ~MCUPreset_Load_Save_Dlg() override;

    // The slot buttons' texts from the slot names of the image, and the mark
    // on the current preset.
    void refresh();
    // Checks slot `slot` (1..6) and unchecks the others; 0 checks none.
    void markSlot(int slot);
    void retranslate();

    bool storeMode() const { return m_storeMode; }
    bool startGuardActive() const { return m_guard; }
    // Tests run the start guard on a hand-moved clock.
    void setClock(Clock& clock);

    PictureButton* slotButton(int slot) const { return m_slotButtons.value(slot - 1); }
    ComBoxBtn* systemBox() const { return m_systemBox; }
    SwitchButton* modeSwitch() const { return m_switch; }
    SystemPresetLoader& systemPresetLoader() const { return *m_loader; }

    // How a slot button reads: the stored name in the interface language, or
    // "预置" and the number for an empty slot.
    static QString slotText(const QString& storedName, int slot, int language);

signals:
    void closeDlg();
    // The slot the next slot batch is for.
    void slotSelected(int slot);

public slots:
    void OnClickPresetBtn();
    void Slot_ChangedType(int type);
    void Slot_Sys_Preset_Changed(int m_type);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPresetMessage(const PresetNotice& notice) override;
    void tellNotConnected();
    void recall(int slot);
    void store(int slot);
    void askDelete(int slot);
    void copyName(int fromGroup, int toGroup);
    void startGuard();
    void showSlotText(int slot, const QString& text);

    PageContext& m_context;
    QLabel* m_title;
    QLabel* m_hint;
    ComBoxBtn* m_systemBox;
    SwitchButton* m_switch;
    QVector<PictureButton*> m_slotButtons;
    SystemPresetLoader* m_loader;
    ClockTimer m_guardTimer;
    bool m_guard = false;
    bool m_storeMode = false;
    bool m_boxHover = false;
};

} // namespace vqd
