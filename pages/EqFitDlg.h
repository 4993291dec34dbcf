#pragma once

#include "EqFit.h"
#include "FramelessDialog.h"

#include <QString>

#include <mutex>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QThread;

namespace vqd {

class ParameterImage;
class PresetFileDialogs;
class ResponsePlot;

// "Fit to target": the user picks a target (flat or a target file), the
// frequency range, the largest boost and how many bands to use; the fit runs
// on a worker thread after every change and its result is previewed (the
// result now, the target, the fitted result and the EQ itself) before it is
// applied. Accepted: the caller writes fitted().bands.
class EqFitDlg : public FramelessDialog
{
    Q_OBJECT
public:
    // `measurement`: the output's measurement, levelled, on the EQ grid.
    EqFitDlg(const ParameterImage& image, int channel, const roomeq::GridCurve& measurement,
             PresetFileDialogs& dialogs, QWidget* parent = nullptr);
    ~EqFitDlg() override;

    // The result of the latest request; valid once previewReady() was emitted for it.
    const roomeq::FitResult& fitted() const { return m_result; }
    const roomeq::FitRequest& request() const { return m_request; }
    bool isFitting() const { return m_running; }

    QComboBox* targetBox() const { return m_target; }
    QSpinBox* lowBox() const { return m_low; }
    QSpinBox* highBox() const { return m_high; }
    QDoubleSpinBox* boostBox() const { return m_boost; }
    QSpinBox* bandsBox() const { return m_bands; }
    QPushButton* applyButton() const { return m_apply; }
    ResponsePlot* plot() const { return m_plot; }
    QLabel* statusLabel() const { return m_status; }

    static constexpr int DesignWidth = 700;
    static constexpr int DesignHeight = 540;

signals:
    // The preview shows the fit of the limits as they are now.
    void previewReady();
    // Between the dialog and its worker thread (see m_handoff).
    void fitRequested(QPrivateSignal);
    void fitComputed(QPrivateSignal);

protected:
    void retranslate() override;

private:
    void targetChosen(int index);
    void limitsChanged();
    void startFit();
    void computeFit(); // on the worker's thread
    void fitDone();
    void showResult();

    roomeq::FitRequest m_request;
    roomeq::FitResult m_result;
    roomeq::GridCurve m_before{}; // measurement + channel + its bands now
    bool m_haveResult = false;
    bool m_running = false;
    bool m_pending = false; // limits changed while a fit ran
    QString m_targetName;
    QString m_problem;

    // The request goes to the worker and its result comes back through here,
    // under a standard mutex, on signals connected before the worker's thread
    // starts. Qt's queued calls order them as well, but inside Qt's libraries,
    // where ThreadSanitizer cannot see the ordering.
    struct Handoff
    {
        std::mutex mutex;
        roomeq::FitRequest request;
        roomeq::FitResult result;
    } m_handoff;

    PresetFileDialogs& m_dialogs;
    QThread* m_thread;
    QObject* m_worker; // lives on m_thread
    QLabel* m_targetLabel;
    QComboBox* m_target;
    QLabel* m_targetFile;
    QLabel* m_rangeLabel;
    QSpinBox* m_low;
    QSpinBox* m_high;
    QLabel* m_boostLabel;
    QDoubleSpinBox* m_boost;
    QLabel* m_bandsLabel;
    QSpinBox* m_bands;
    ResponsePlot* m_plot;
    QLabel* m_status;
    QPushButton* m_cancel;
    QPushButton* m_apply;
};

} // namespace vqd
