#pragma once

#include "Page.h"

#include <QVector>

#include <array>
#include <memory>

class QLabel;
class QRadioButton;

namespace vqd {

class BandStripRow;
class CCFStatic;
class CH_OutRoute;
class Channel_LineDlg;
class EqBandEdits;
class HPFForm;
class NumSpinEnvironment;
class OutEQControls;
class PhaseGainForm;
class PictureButton;
class RoomEqButton;

// The EQ page: one output at a time (the shared current output), its curve,
// 31 band strips, the crossover and gain/phase panels, the channel list with
// mute and speaker-role buttons, the channel lines, and the buttons that
// link, lock and reset the output configuration. Every edit goes into the
// working copy; the link's change detection sends it.
class EQForm : public Page
{
    Q_OBJECT
public:
    explicit EQForm(PageContext& context, QWidget* parent = nullptr);
    ~EQForm() override;

    // After data arrived, a reset of the output map or a link change.
    void refresh() override;
    QList<NumSpin*> focusBoxes() const override;
    // In parametric mode Right moves from a band box to the same box of the next band.
    int rightStep(int index) const override;

    CCFStatic* curve() const { return m_curve; }
    RoomEqButton* roomEqButton() const { return m_roomEq; }
    OutEQControls* strip(int band) const { return m_strips[band]; }
    BandStripRow* stripRow() const { return m_bands; }
    CH_OutRoute* route(int channel) const { return m_routes[channel]; }
    Channel_LineDlg* linePanel() const { return m_lines; }
    HPFForm* highPassPanel() const { return m_highPass; }
    HPFForm* lowPassPanel() const { return m_lowPass; }
    PhaseGainForm* gainPhasePanel() const { return m_gainPhase; }
    bool bypassAvailable() const { return m_bypassAvailable; }
    int highlightedBand() const { return m_highlightedBand; }

public slots:
    void SLOT_CheckEQByPass();
    void SLOT_UpdateEQData(int mEQ_Num, bool updateEQMap);
    void SLOT_UpdateEQData(int mEQ_Num);
    void SLOT_Update_EQMap(int mEQ_Num);
    void SLOT_Update_EQMap();
    void SLOT_ClearLastEQCtlBGCol();
    void SLOT_UpdateLink_CHGain(int mRouteID);
    void on_QRB_GEQ_clicked();
    void on_QRB_PEQ_clicked();
    void on_QBtn_EQ_Bypass_clicked();
    void on_QBtn_EQ_Reset_clicked();
    void on_QBtn_RL_Link_clicked();
    void on_QBtn_CHLock_clicked();
    void on_QB_Reset_map_clicked();

signals:
    // Muting or a role choice changed what the delay page draws.
    void channelPicturesChanged();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildChannelList(QWidget* host);
    void buildStrips(BandStripRow* row);
    void buildButtons();
    void retranslate();
    void showChannel(int channel);
    // Steps of the refresh for the current channel; `channelChange` leaves the
    // other rows and the curve alone.
    void refreshFor(bool channelChange);
    void reloadStrips();
    void markRows();
    void showLinkAndLock();
    void switchMode(bool graphic);
    int channel() const;
    bool locked() const;
    void placeCurve();

    std::unique_ptr<EqBandEdits> m_edits;
    std::unique_ptr<NumSpinEnvironment> m_environment;
    CCFStatic* m_curve = nullptr;
    BandStripRow* m_bands = nullptr;
    QVector<OutEQControls*> m_strips;
    QVector<CH_OutRoute*> m_routes;
    Channel_LineDlg* m_lines = nullptr;
    HPFForm* m_highPass = nullptr;
    HPFForm* m_lowPass = nullptr;
    PhaseGainForm* m_gainPhase = nullptr;
    QRadioButton* m_graphic = nullptr;
    QRadioButton* m_parametric = nullptr;
    PictureButton* m_bypass = nullptr;
    PictureButton* m_reset = nullptr;
    PictureButton* m_link = nullptr;
    PictureButton* m_lock = nullptr;
    PictureButton* m_resetMap = nullptr;
    RoomEqButton* m_roomEq = nullptr;
    std::array<QLabel*, 5> m_titles{};
    bool m_bypassAvailable = false;
    int m_highlightedStrip = -1;
    int m_highlightedBand = 0;
};

} // namespace vqd
