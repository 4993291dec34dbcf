#pragma once

#include "LinkController.h"
#include "MainWindowRef.h"
#include "Page.h"
#include "PageContext.h"
#include "PresetMessages.h"

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QVector>

#include <array>
#include <memory>

class QLabel;
class QMenu;
class QPropertyAnimation;
class QPushButton;
class QTabWidget;

namespace vqd {

class DataLock;
class MainGain_Dlg;
class FirmwareUpgrade;
class KeptTuningPrompt;
class OptionsMenuBtn;
class OutputSelection;
class PresetFileBtn;
class EditHistory;
class SnapshotStore;
class AbSwitch;
class PresetFileActions;
class ProgressOverlay;
class QtPresetFileDialogs;
class Transport;
class USBTempForm;
class WholeMachineLoad;

// The main window: a frameless window with the title area (logo, file and
// options menus, encryption button, preset name, window buttons), the
// navigation bar (link button and temperature, page buttons, master volume),
// the four pages and the progress overlay. It owns the link and mirrors what
// the link reports.
class TMK360 : public QDialog, public MainWindowRef, public PresetMessageSink
{
    Q_OBJECT
public:
    TMK360(ParameterImage& image, PendingOperations& pending, Transport& transport,
           QWidget* parent = nullptr);
    ~TMK360() override;

    LinkController& link() { return *m_link; }
    ProgressOverlay* progressOverlay() const { return m_overlay; }
    USBTempForm* usbTempForm() const { return m_usbTemp; }
    MainGain_Dlg* mainGain() const { return m_mainGain; }
    OptionsMenuBtn* optionsButton() const { return m_options; }
    PresetFileBtn* fileButton() const { return m_fileButton; }
    EditHistory* editHistory() const { return m_editHistory; }
    AbSwitch* abSwitch() const { return m_abSwitch; }
    FirmwareUpgrade* firmwareUpgrade() const { return m_upgrade; }
    QLabel* presetNameLabel() const { return m_curEffName; }
    Page* page(PageId id) const { return m_pages[size_t(id)]; }
    PageId currentPage() const { return m_currentPage; }
    OutputSelection& selection() { return *m_selection; }
    const DataLock& dataLock() const { return *m_dataLock; }
    // What the pages are built with; dialogs opened from the title area use it too.
    PageContext& pageContext() { return m_context; }
    bool isMaximisedView() const { return m_maximised; }

    // MainWindowRef
    bool isConnected() const override;
    bool englishInterface() const override;
    void holdOffMirroring(int ms) override;
    void resetEqPage() override;
    void refreshPages(bool afterFileLoad) override;
    void snapshotBefore(Replacing what) override;
    bool replaceWholeMachine(const QString& question, std::function<bool()> load) override;
    void refreshPresetName() override { SLOT_Show_CurEffName(); }
    PresetFileDialogs& fileDialogs() override;

    SnapshotStore& snapshots() { return *m_snapshots; }
    // The snapshot list of the file menu (modal); a snapshot chosen there is restored.
    void openSnapshots();

    // PresetMessageSink
    void showPresetMessage(const PresetNotice& notice) override;

    static constexpr int AutoConnectDelayMs = 1000;
    static constexpr int CloseFadeMs = 1000;
    // Tests fade out faster; the window keeps its one second.
    void setCloseFadeMs(int ms) { m_closeFadeMs = ms; }

public slots:
    void SLOT_Show_CurEffName();
    void SLOT_USB_UnLink(bool mShowDlg);
    void SLOT_USB_UnLink();
    void SLOT_AutoConnectUSB();
    void SLOT_LinkUSB_Func(bool mFlag);
    void SLOT_PresetFile_Func(bool mFlag);
    void SLOT_showProcessBar();
    void SLOT_ReDataOver();
    void SLOT_ReLampDataOver();
    void SLOT_ReSystemOver();
    void on_btnMenu_Min_clicked();
    void on_btnMenu_Max_clicked();
    void on_btnMenu_Close_clicked();
    void SLOT_CloseWindows();
    void on_QBtn_Encry_clicked();
    void Slot_MainGui_switch();
    // Shows a page as its navigation button does.
    void showPage(vqd::PageId id);

signals:
    // The window has faded out and released the device.
    void windowClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    enum class Edge
    {
        None,
        Left,
        Right,
        Top,
        Bottom,
        BottomRight
    };

    void buildTitleArea(QLayout* into);
    void buildNavigation(QLayout* into);
    void retranslate();
    void onConnectedChanged(bool connected);
    // The reset after reads from the processor, then the links and map lock
    // kept for it, or the word that they no longer fit its outputs.
    void resetAndRestoreLinks();
    void keepLinks();
    void onLinkMessage(const QString& text);
    void onTemperature(int level);
    void onStatusMirrored(bool changed);
    void updateEncryption();
    void placeLockLabel();
    void setMaximised(bool maximised);
    QRect availableArea() const;

    // Keyboard and wheel handling (TMK360Input.cpp).
    bool handleKey(QKeyEvent* event);
    bool handleWheel(QWheelEvent* event);
    QList<QWidget*> pageBoxes() const;
    void selectNextChannel();

    Edge edgeAt(const QPoint& pos) const;
    void updateCursor(const QPoint& pos);

    ParameterImage& m_image;
    PendingOperations& m_pending;
    LinkController* m_link;
    OutputSelection* m_selection;
    DataLock* m_dataLock;
    PageContext m_context;
    std::unique_ptr<QtPresetFileDialogs> m_fileDialogs;
    PresetFileActions* m_fileActions = nullptr;
    KeptTuningPrompt* m_keptTuning = nullptr;
    EditHistory* m_editHistory = nullptr;
    WholeMachineLoad* m_wholeMachine = nullptr;
    std::unique_ptr<SnapshotStore> m_snapshots;
    AbSwitch* m_abSwitch = nullptr;
    FirmwareUpgrade* m_upgrade = nullptr;

    QLabel* m_logo = nullptr;
    QLabel* m_modelName = nullptr;
    PresetFileBtn* m_fileButton = nullptr;
    OptionsMenuBtn* m_options = nullptr;
    QPushButton* m_encry = nullptr;
    QLabel* m_curEffName = nullptr;
    QPushButton* m_min = nullptr;
    QPushButton* m_max = nullptr;
    QPushButton* m_close = nullptr;
    USBTempForm* m_usbTemp = nullptr;
    MainGain_Dlg* m_mainGain = nullptr;
    QVector<QPushButton*> m_navButtons;
    QTabWidget* m_tabs = nullptr;
    std::array<Page*, PageCount> m_pages{};
    QLabel* m_lockLabel = nullptr;
    ProgressOverlay* m_overlay = nullptr;
    QPropertyAnimation* m_closeFade = nullptr;
    int m_closeFadeMs = CloseFadeMs;

    PageId m_currentPage = PageId::Home;
    bool m_maximised = false;
    QRect m_normalGeometry;
    bool m_closing = false;
    bool m_closed = false;
    // Set from connecting until the reads of connecting end.
    bool m_connectReads = false;
    // Set while a processor is connected and its kept links are settled: only
    // then does a change of the links belong to the serial number in the image.
    bool m_linksKept = false;

    // Drag and resize state.
    bool m_dragging = false;
    QPoint m_dragOffset;
    Edge m_resizeEdge = Edge::None;
    QRect m_pressGeometry;
    QPoint m_pressGlobal;
};

} // namespace vqd
