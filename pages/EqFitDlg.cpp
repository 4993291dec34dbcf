/*
 * Previews a fit of one output's EQ to a target curve and lets the user apply it. The constructor
 * gathers a FitRequest from the image: the channel's base response, its current bands, graphic or
 * parametric mode, and the pass band. It also works out the response the output gives now,
 * m_before. Each change of target or limits goes through limitsChanged, which starts a fit, marks
 * one pending, or records a problem. Fits run on a worker object in its own thread: startFit and
 * computeFit pass the request and result through m_handoff under its mutex, and fitDone takes the
 * result back on the dialog's thread and redraws.
 */
#include "EqFitDlg.h"

#include "CurveColours.h"
#include "ImageLock.h"
#include "Measurement.h"
#include "ParameterImage.h"
#include "PresetFileDialogs.h"
#include "PresetFileRead.h"
#include "ResponsePlot.h"
#include "ValueScales.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>

#include <cmath>

namespace vqd {

using namespace roomeq;

namespace {

// The plot's x values; every curve in showResult is drawn against this one frequency list.
QVector<double> gridFrequencies()
{
    const auto& table = scales::frequencyTable();
    return QVector<double>(table.begin(), table.end());
}

QVector<double> toVector(const GridCurve& curve)
{
    return QVector<double>(curve.begin(), curve.end());
}

} // namespace

EqFitDlg::EqFitDlg(const ParameterImage& image, int channel, const GridCurve& measurement,
                   PresetFileDialogs& dialogs, QWidget* parent)
    : FramelessDialog(parent), m_dialogs(dialogs), m_thread(new QThread(this)), m_worker(new QObject)
{
    setObjectName(QStringLiteral("EqFitDlg"));
    setDesignSize(DesignWidth, DesignHeight);

    m_request.measurement = measurement;
    // The pass band below is found from this response, and its ends become the initial range
    // limits.
    m_request.channel = channelBaseResponse(image, channel);
    m_request.current = readBands(image, channel);
    m_request.target.fill(0.0);
    {
        const ImageLock lock(image);
        m_request.graphic = image.output(channel).graphicEq();
    }
    const FrequencyRange range = passBand(m_request.channel);
    // Rounded because the range boxes hold whole hertz; for example, 45.6 Hz becomes 46.
    m_request.lowHz = std::round(range.lowHz);
    m_request.highHz = std::round(range.highHz);

    // What the output gives now: the measurement through its crossovers, gain and bands.
    for (size_t i = 0; i < m_before.size(); ++i)
        m_before[i] = measurement[i] + m_request.channel[i];
    // A band at FlatGain adds nothing, so its response is not computed.
    for (const BandCode& band : m_request.current)
        if (band.gainCode != out::FlatGain) {
            const GridCurve response = bandResponse(band);
            for (size_t i = 0; i < m_before.size(); ++i)
                m_before[i] += response[i];
        }

    m_targetLabel = new QLabel(body());
    place(m_targetLabel, 20, 42, 110, 26);
    m_target = new QComboBox(body());
    m_target->setObjectName(QStringLiteral("QCB_FitTarget"));
    // Both items start with empty text, which retranslate fills. targetChosen treats index 0 as
    // the flat target and index 1 as a target file.
    m_target->addItem(QString());
    m_target->addItem(QString());
    place(m_target, 130, 42, 200, 26);
    m_targetFile = new QLabel(body());
    m_targetFile->setObjectName(QStringLiteral("QLabel_TargetFile"));
    place(m_targetFile, 340, 42, 340, 26);
    // activated fires even when the same item is picked again, so choosing the file item again
    // opens a new file dialog.
    connect(m_target, qOverload<int>(&QComboBox::activated), this, &EqFitDlg::targetChosen);

    m_rangeLabel = new QLabel(body());
    place(m_rangeLabel, 20, 76, 110, 26);
    m_low = new QSpinBox(body());
    m_low->setObjectName(QStringLiteral("QSP_FitFrom"));
    m_high = new QSpinBox(body());
    m_high->setObjectName(QStringLiteral("QSP_FitTo"));
    for (QSpinBox* box : {m_low, m_high}) {
        box->setRange(20, 20000);
        box->setSuffix(QStringLiteral(" Hz"));
        // With keyboard tracking off, valueChanged fires only when an entry is committed. Typing
        // 1000 therefore starts one fit, not fits at 1, 10 and 100.
        box->setKeyboardTracking(false);
        box->setAlignment(Qt::AlignCenter);
    }
    m_low->setValue(int(m_request.lowHz));
    m_high->setValue(int(m_request.highHz));
    place(m_low, 130, 76, 95, 26);
    place(m_high, 235, 76, 95, 26);

    m_boostLabel = new QLabel(body());
    m_boostLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(m_boostLabel, 340, 76, 90, 26);
    m_boost = new QDoubleSpinBox(body());
    m_boost->setObjectName(QStringLiteral("QSP_FitMaxBoost"));
    m_boost->setRange(0.0, 12.0);
    m_boost->setDecimals(1);
    m_boost->setSingleStep(0.5);
    m_boost->setValue(m_request.maxBoostDb);
    m_boost->setSuffix(QStringLiteral(" dB"));
    m_boost->setKeyboardTracking(false);
    m_boost->setAlignment(Qt::AlignCenter);
    place(m_boost, 435, 76, 80, 26);

    m_bandsLabel = new QLabel(body());
    m_bandsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(m_bandsLabel, 520, 76, 90, 26);
    m_bands = new QSpinBox(body());
    m_bands->setObjectName(QStringLiteral("QSP_FitBands"));
    m_bands->setRange(1, out::BandCount);
    m_bands->setValue(out::BandCount);
    m_bands->setKeyboardTracking(false);
    m_bands->setAlignment(Qt::AlignCenter);
    // A graphic EQ keeps its 31 fixed bands; only their gains are fitted.
    m_bands->setEnabled(!m_request.graphic);
    place(m_bands, 615, 76, 65, 26);

    // Every limit edit goes through limitsChanged, which keeps m_request in step with the boxes.
    for (QSpinBox* box : {m_low, m_high, m_bands})
        connect(box, qOverload<int>(&QSpinBox::valueChanged), this, &EqFitDlg::limitsChanged);
    connect(m_boost, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &EqFitDlg::limitsChanged);

    m_plot = new ResponsePlot(body());
    m_plot->setObjectName(QStringLiteral("FitPreview"));
    place(m_plot, 20, 112, 660, 320);

    m_status = new QLabel(body());
    m_status->setObjectName(QStringLiteral("QLabel_FitStatus"));
    m_status->setWordWrap(true);
    place(m_status, 20, 440, 660, 44);

    m_cancel = new QPushButton(body());
    m_cancel->setObjectName(QStringLiteral("QB_skip"));
    m_cancel->setCursor(Qt::PointingHandCursor);
    place(m_cancel, 360, 496, 150, 28);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_apply = new QPushButton(body());
    m_apply->setObjectName(QStringLiteral("QB_next"));
    m_apply->setCursor(Qt::PointingHandCursor);
    place(m_apply, 530, 496, 150, 28);
    connect(m_apply, &QPushButton::clicked, this, &QDialog::accept);
    // Neither button is auto-default, so Return pressed in a box does not press Apply or Cancel.
    m_apply->setAutoDefault(false);
    m_cancel->setAutoDefault(false);

    // The worker is created without a parent so it can move to the thread; the destructor deletes
    // it.
    m_worker->moveToThread(m_thread);
    // m_worker is the context object and lives in the other thread, so the lambda is queued there
    // and computeFit runs off the GUI thread.
    connect(this, &EqFitDlg::fitRequested, m_worker, [this] { computeFit(); });
    // Queued, so fitDone runs on the dialog's thread even though the signal is emitted from the
    // worker.
    connect(this, &EqFitDlg::fitComputed, this, &EqFitDlg::fitDone, Qt::QueuedConnection);
    m_thread->start();

    retranslate();
    // Starts the first fit with the initial limits.
    limitsChanged();
}

EqFitDlg::~EqFitDlg()
{
    // A fit under way ends within its ~0.1 s; its result is dropped with the dialog.
    m_thread->quit();
    m_thread->wait();
    // Taken once more, so the worker's last use of this dialog is seen to
    // come before its end by tools that cannot see inside Qt's wait.
    { const std::lock_guard<std::mutex> lock(m_handoff.mutex); }
    // Deleted here, once its thread has ended, rather than on that thread as
    // it ends: its connections to this dialog go with it before the dialog
    // is taken apart.
    delete m_worker;
}

void EqFitDlg::retranslate()
{
    setTitle(tr("拟合到目标"));
    m_targetLabel->setText(tr("目标"));
    m_targetLabel->setBuddy(m_target);
    m_target->setItemText(0, tr("平坦"));
    m_target->setItemText(1, tr("目标文件…"));
    m_rangeLabel->setText(tr("频率范围"));
    m_boostLabel->setText(tr("最大提升"));
    m_bandsLabel->setText(tr("频段数"));
    // One label stands over both ends of the range.
    m_low->setAccessibleName(tr("频率范围下限"));
    m_high->setAccessibleName(tr("频率范围上限"));
    m_boostLabel->setBuddy(m_boost);
    m_bandsLabel->setBuddy(m_bands);
    // The tooltip is shown only in graphic mode, where the band count box is disabled.
    m_bands->setToolTip(m_request.graphic ? tr("图示均衡的31个固定频段都参与拟合，只调整增益。") : QString());
    m_cancel->setText(tr("取消"));
    m_apply->setText(tr("应用"));
    // Redraws the plot and the status line in the current language.
    showResult();
}

void EqFitDlg::targetChosen(int index)
{
    // The flat target is all zeros.
    if (index == 0) {
        m_request.target.fill(0.0);
        m_targetName.clear();
        m_targetFile->clear();
        limitsChanged();
        return;
    }
    const QString path = m_dialogs.openFileName(tr("选择目标曲线"), QString(),
                                                tr("测量文件 (*.txt *.csv *.frd);;所有文件 (*)"));
    // The file dialog was cancelled, so the combo returns to the target still in effect: item 1 if
    // a file was loaded earlier, otherwise item 0.
    if (path.isEmpty()) {
        m_target->setCurrentIndex(m_targetName.isEmpty() ? 0 : 1);
        return;
    }
    // Read errors and parse errors share one message. On any failure the earlier target stays in
    // m_request.
    const FileRead file = readRegularFile(path, MeasurementMaxBytes, "target file");
    QString problem = file.error;
    MeasurementParse parsed;
    if (file.ok()) {
        parsed = parseMeasurement(file.bytes);
        problem = parsed.message();
    }
    if (!problem.isEmpty()) {
        m_target->setCurrentIndex(m_targetName.isEmpty() ? 0 : 1);
        m_status->setText(tr("无法读取目标文件：%1: %2").arg(QFileInfo(path).fileName(), problem));
        return;
    }
    m_request.target = resampleToGrid(parsed.measurement);
    m_targetName = QFileInfo(path).fileName();
    m_targetFile->setText(m_targetName);
    limitsChanged();
}

void EqFitDlg::limitsChanged()
{
    m_request.lowHz = m_low->value();
    m_request.highHz = m_high->value();
    m_request.maxBoostDb = m_boost->value();
    m_request.bandCount = m_bands->value();
    // Any change makes the shown result stale, so Apply stays disabled until a new result arrives.
    m_haveResult = false;
    m_problem.clear();
    // Equal ends count as empty too; for example, 1000 to 1000 Hz is refused.
    if (m_request.lowHz >= m_request.highHz) {
        m_pending = false; // nothing to fit until the range is mended
        m_problem = tr("频率范围为空：起点须低于终点。");
        showResult();
        return;
    }
    if (m_running) {
        m_pending = true; // started again with these limits when the running fit ends
        showResult();
        return;
    }
    startFit();
}

void EqFitDlg::startFit()
{
    // m_running is set before the emit, so a limit change made during this fit is marked pending
    // instead of starting a second fit.
    m_running = true;
    m_pending = false;
    showResult();
    {
        const std::lock_guard<std::mutex> lock(m_handoff.mutex);
        // The worker takes its own copy of the request, so m_request can change while the fit
        // runs.
        m_handoff.request = m_request;
    }
    emit fitRequested(QPrivateSignal());
}

void EqFitDlg::computeFit()
{
    FitRequest request;
    {
        const std::lock_guard<std::mutex> lock(m_handoff.mutex);
        request = m_handoff.request;
    }
    // The fit runs on the local copy, with the lock not held.
    const FitResult result = fitEq(request);
    // The signal goes out under the lock too: with it, all the worker does
    // with this dialog is done under the lock (see the destructor).
    const std::lock_guard<std::mutex> lock(m_handoff.mutex);
    m_handoff.result = result;
    emit fitComputed(QPrivateSignal());
}

void EqFitDlg::fitDone()
{
    FitResult result;
    {
        const std::lock_guard<std::mutex> lock(m_handoff.mutex);
        result = m_handoff.result;
    }
    // A pending change means this result came from older limits, so it is dropped and a new fit
    // starts.
    m_running = false;
    if (m_pending) {
        startFit();
        return;
    }
    // A problem recorded during the fit, such as an empty range, keeps the result from being
    // stored.
    if (!m_problem.isEmpty())
        return;
    m_result = result;
    m_haveResult = true;
    // With no points in range, the result is stored but a problem is set, so Apply stays disabled.
    if (result.points == 0)
        m_problem = tr("测量没有覆盖所选的频率范围。");
    showResult();
    emit previewReady();
}

void EqFitDlg::showResult()
{
    // Apply is enabled only when there is a result and no problem.
    m_apply->setEnabled(m_haveResult && m_problem.isEmpty());
    const QVector<double> hz = gridFrequencies();
    QVector<ResponsePlot::Curve> curves;
    // The current response is always drawn; the target, EQ and predicted curves are added only
    // with a valid result.
    curves.append({hz, toVector(m_before), curvecolours::measurement(), false, tr("现在")});
    if (m_haveResult && m_problem.isEmpty()) {
        curves.append({hz, toVector(m_result.target), curvecolours::label(), true, tr("目标")});
        curves.append({hz, toVector(m_result.eq), curvecolours::highlight(), false, tr("均衡")});
        curves.append({hz, toVector(m_result.predicted), curvecolours::predicted(), false, tr("拟合后")});
    }
    m_plot->setCurves(curves);
    // Levels fitted within the range, where the fit works; outside it the
    // crossovers' slopes would squeeze the part that matters.
    m_plot->fitLevels(m_request.lowHz, m_request.highHz);
    m_plot->setShadedRange(m_request.lowHz, m_request.highHz);

    // The status line shows, in order of priority, the problem, then "fitting", then the error
    // figures, each given to one decimal (for example, 0.83 shows as 0.8).
    if (!m_problem.isEmpty())
        m_status->setText(m_problem);
    else if (!m_haveResult)
        m_status->setText(tr("正在拟合…"));
    else
        m_status->setText(
            (m_request.graphic ? tr("图示均衡的31个频段") : tr("使用 %1 个频段").arg(m_result.usedBands)) +
            tr("：范围内与目标的剩余偏差为均方根 %1 dB，最大 %2 dB。应用前可继续调整。")
                .arg(m_result.rmsError, 0, 'f', 1)
                .arg(m_result.maxError, 0, 'f', 1));
}

} // namespace vqd
