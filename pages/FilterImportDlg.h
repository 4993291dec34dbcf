#pragma once

#include "FilterMapping.h"
#include "FramelessDialog.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vqd {

class ParameterImage;
class ResponsePlot;

// The preview of a filter list before it is set on an output: the list's
// response as written (dashed) and as the processor will make it after its
// frequency, Q and 0.1 dB gain codes (solid), each filter and the band it
// becomes, and the largest difference between the two over 20 Hz - 20 kHz.
// A list that cannot be set shows the line and the reason, and cannot be
// applied. When the list selects APO channels, the channel to take is chosen
// here. Accepted: the caller applies mapping().
class FilterImportDlg : public FramelessDialog
{
    Q_OBJECT
public:
    FilterImportDlg(const ParameterImage& image, int channel, const QString& fileName, const QString& text,
                    QWidget* parent = nullptr);

    const roomeq::FilterList& list() const { return m_list; }
    const roomeq::Mapping& mapping() const { return m_mapping; }
    bool canApply() const { return m_refusal.isEmpty(); }
    // Largest difference shown, in dB (0 when refused).
    double largestDifferenceDb() const { return m_report.maxDifferenceDb; }

    QComboBox* apoChannelBox() const { return m_apoChannel; }
    QPushButton* applyButton() const { return m_apply; }
    ResponsePlot* plot() const { return m_plot; }
    QLabel* statusLabel() const { return m_status; }

    static constexpr int DesignWidth = 640;
    static constexpr int DesignHeight = 500;

protected:
    void retranslate() override;

private:
    void readList();
    void showResult();

    const ParameterImage& m_image;
    int m_channel;
    QString m_fileName;
    QString m_text;
    QStringList m_apoChannels;

    roomeq::FilterList m_list;
    roomeq::Mapping m_mapping;
    roomeq::QuantisationReport m_report;
    int m_refusalLine = 0;
    QString m_refusal;

    QLabel* m_source;
    QLabel* m_apoLabel;
    QComboBox* m_apoChannel;
    ResponsePlot* m_plot;
    QPlainTextEdit* m_details;
    QLabel* m_status;
    QPushButton* m_cancel;
    QPushButton* m_apply;
};

} // namespace vqd
