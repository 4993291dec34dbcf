/*
 * Parses a filter list, maps it onto the output's bands, crossovers and gain, and previews the
 * result before the caller applies it. readList() runs parse, then mapFilterList, then
 * quantisationReport, and stops at the first stage that fails, keeping that stage's line and
 * reason in m_refusalLine and m_refusal. showResult() then shows either that refusal or one line
 * per mapped filter and the two response curves. Both run again whenever the APO channel box
 * changes. retranslate() also calls showResult(), so the constructor must call readList() first.
 * The APO channel names are read from the text once, and the picker is shown only when there are
 * any.
 */
#include "FilterImportDlg.h"

#include "CurveColours.h"
#include "ParameterImage.h"
#include "ResponsePlot.h"
#include "ValueScales.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace vqd {

using namespace roomeq;

namespace {

QString hz(double value)
{
    // Below 100 Hz one decimal is kept, so 31.5 stays "31.5" while 1000 shows as "1000".
    return QString::number(value, 'f', value < 100 ? 1 : 0);
}

QString db(double value)
{
    // A plus sign is added only above 0.05, so a value that rounds to 0.0 gets no sign: 0.04 gives
    // "0.0" and 2.96 gives "+3.0".
    return (value > 0.05 ? QStringLiteral("+") : QString()) + QString::number(value, 'f', 1);
}

QVector<double> toVector(const std::vector<double>& values)
{
    // ResponsePlot curves take QVector, while the report holds std::vector.
    return QVector<double>(values.begin(), values.end());
}

} // namespace

FilterImportDlg::FilterImportDlg(const ParameterImage& image, int channel, const QString& fileName,
                                 const QString& text, QWidget* parent)
    : FramelessDialog(parent), m_image(image), m_channel(channel), m_fileName(fileName), m_text(text),
      m_apoChannels(apoChannelNames(text))
{
    setObjectName(QStringLiteral("FilterImportDlg"));
    setDesignSize(DesignWidth, DesignHeight);

    m_source = new QLabel(body());
    m_source->setObjectName(QStringLiteral("QLabel_ImportSource"));
    place(m_source, 20, 42, 380, 26);

    // An APO file may hold a list per channel: the user picks the one for this output.
    m_apoLabel = new QLabel(body());
    m_apoLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(m_apoLabel, 400, 42, 110, 26);
    m_apoChannel = new QComboBox(body());
    m_apoChannel->setObjectName(QStringLiteral("QCB_ApoChannel"));
    m_apoChannel->addItems(m_apoChannels);
    place(m_apoChannel, 520, 42, 100, 26);
    m_apoLabel->setVisible(!m_apoChannels.isEmpty());
    m_apoChannel->setVisible(!m_apoChannels.isEmpty());
    // Parsing depends on the selected channel name, so each new choice parses and maps the whole
    // text again.
    connect(m_apoChannel, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        readList();
        showResult();
    });

    m_plot = new ResponsePlot(body());
    m_plot->setObjectName(QStringLiteral("ImportPreview"));
    place(m_plot, 20, 74, 600, 220);

    m_details = new QPlainTextEdit(body());
    m_details->setObjectName(QStringLiteral("QText_ImportDetails"));
    m_details->setReadOnly(true);
    m_details->setLineWrapMode(QPlainTextEdit::NoWrap);
    place(m_details, 20, 302, 600, 120);

    m_status = new QLabel(body());
    m_status->setObjectName(QStringLiteral("QLabel_ImportStatus"));
    m_status->setWordWrap(true);
    place(m_status, 20, 426, 600, 32);

    m_cancel = new QPushButton(body());
    m_cancel->setObjectName(QStringLiteral("QB_skip"));
    m_cancel->setCursor(Qt::PointingHandCursor);
    place(m_cancel, 300, 462, 150, 28);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_apply = new QPushButton(body());
    m_apply->setObjectName(QStringLiteral("QB_next"));
    m_apply->setCursor(Qt::PointingHandCursor);
    place(m_apply, 470, 462, 150, 28);
    connect(m_apply, &QPushButton::clicked, this, &QDialog::accept);
    m_apply->setAutoDefault(false);
    m_cancel->setAutoDefault(false);

    // Must come before retranslate(), whose showResult() reads m_mapping, m_report and m_refusal.
    readList();
    retranslate();
}

void FilterImportDlg::readList()
{
    const ParseOutcome parsed = parseFilterText(m_text, m_apoChannel->currentText());
    m_list = parsed.list;
    // The mapping and report are reset first, so a refusal never leaves values from an earlier
    // channel behind for mapping() or largestDifferenceDb().
    m_mapping = Mapping();
    m_report = QuantisationReport();
    m_refusalLine = parsed.errorLine;
    m_refusal = parsed.error;
    if (!parsed.ok())
        return;
    // Runs only once parsing has succeeded; the mapping's error then replaces the parse error, so
    // canApply() holds only when mapping also succeeded.
    m_mapping = mapFilterList(m_list, m_image, m_channel);
    m_refusalLine = m_mapping.errorLine;
    m_refusal = m_mapping.error;
    if (m_mapping.ok())
        m_report = quantisationReport(m_list, m_mapping);
}

void FilterImportDlg::retranslate()
{
    setTitle(tr("导入滤波器"));
    m_apoLabel->setText(tr("APO 声道"));
    m_apoLabel->setBuddy(m_apoChannel);
    m_details->setAccessibleName(tr("导入详情"));
    m_cancel->setText(tr("取消"));
    m_apply->setText(tr("应用"));
    showResult();
}

void FilterImportDlg::showResult()
{
    bool linked = false;
    for (int c = 0; c < layout::OutputCount; ++c)
        linked = linked || m_image.links().linked(m_channel, c);
    m_source->setText(QStringLiteral("%1  \u2192  CH-%2").arg(m_fileName).arg(m_channel + 1) +
                      (linked ? QStringLiteral(" ") + tr("及其联动输出") : QString()));
    m_apply->setEnabled(canApply());

    if (!canApply()) {
        m_plot->setCurves({});
        m_details->clear();
        // The line prefix appears only for errors tied to a line; other errors show just the
        // reason.
        const QString where = m_refusalLine > 0 ? tr("第 %1 行：").arg(m_refusalLine) : QString();
        m_status->setText(tr("无法导入：%1%2。未作任何更改。").arg(where, m_refusal));
        return;
    }

    QStringList lines;
    // Each line pairs the list's values with those the processor will use, decoded back from its
    // codes: grid frequency, gain code in dB, and bandwidth code converted to octaves and then to
    // Q.
    for (const MappedBand& band : m_mapping.mapped) {
        const BandCode& to = band.to;
        lines << tr("第 %1 行 %2 Hz %3 dB Q %4  \u2192  频段 %5：%6 Hz %7 dB Q %8")
                     .arg(band.from.line)
                     .arg(hz(band.from.frequency), db(band.from.gainDb))
                     .arg(band.from.q, 0, 'f', 3)
                     .arg(band.band + 1)
                     .arg(hz(gridFrequencyOf(to.frequency)), db(scales::gainCodeToDb(to.gainCode)))
                     .arg(octavesToQ(scales::bandwidthCodeToOctaves(to.widthCode)), 0, 'f', 3);
    }
    const auto crossover = [this](const QVector<Filter>& from, const CrossoverCode& to, bool high) {
        QStringList numbers;
        for (const Filter& f : from)
            numbers << QString::number(f.line);
        // Type codes 0 to 2 index these names; clamp keeps any other code inside the array.
        const QString types[] = {tr("宁克-锐"), tr("贝塞尔"), tr("巴特沃斯")};
        return tr("第 %1 行  \u2192  %2：%3 Hz %4 %5 dB/oct")
            .arg(numbers.join(QStringLiteral(", ")), high ? tr("高通") : tr("低通"))
            .arg(to.frequency)
            .arg(types[std::clamp(to.type, 0, 2)])
            .arg(6 * (to.slope + 1));
    };
    if (m_mapping.setHighPass)
        lines << crossover(m_mapping.highPassFilters, m_mapping.highPass, true);
    if (m_mapping.setLowPass)
        lines << crossover(m_mapping.lowPassFilters, m_mapping.lowPass, false);
    if (m_mapping.setGain)
        lines << tr("第 %1 行 前级 %2 dB  \u2192  通道增益 %3 dB")
                     .arg(m_list.preampLine)
                     .arg(db(m_list.preampDb), db(m_mapping.gainCode / 10.0 - 60.0));
    m_details->setPlainText(lines.join(QLatin1Char('\n')));

    const QVector<double> frequencies = toVector(m_report.frequencies);
    ResponsePlot::Curve ideal{frequencies, toVector(m_report.idealDb), curvecolours::measurement(), true,
                              tr("滤波器列表")};
    ResponsePlot::Curve quantised{frequencies, toVector(m_report.quantisedDb), curvecolours::predicted(),
                                  false, tr("处理器")};
    // The list's dashed line over the processor's, so that both show where they meet.
    m_plot->setCurves({quantised, ideal});
    // Rescales the level axis to fit both curves.
    m_plot->fitLevels();
    m_status->setText(tr("处理器实际响应与列表的最大偏差：%1 dB（%2 Hz），20 Hz – 20 kHz")
                          .arg(m_report.maxDifferenceDb, 0, 'f', 2)
                          .arg(hz(m_report.atHz)));
}

} // namespace vqd
