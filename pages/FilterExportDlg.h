#pragma once

#include "FilterMapping.h"
#include "FramelessDialog.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vqd {

class ParameterImage;
class PresetFileDialogs;

// An output's bands and crossovers as the text a measurement program, an
// equaliser or a DSP plug-in reads: shown in the chosen format, copied to the
// clipboard or saved to a file (written beside it and renamed into place).
class FilterExportDlg : public FramelessDialog
{
    Q_OBJECT
public:
    FilterExportDlg(const ParameterImage& image, int channel, PresetFileDialogs& dialogs,
                    QWidget* parent = nullptr);

    roomeq::ExportFormat format() const;
    QString text() const;

    QComboBox* formatBox() const { return m_format; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* copyButton() const { return m_copy; }

    static constexpr int DesignWidth = 600;
    static constexpr int DesignHeight = 440;

public slots:
    void save();
    void copy();

protected:
    void retranslate() override;

private:
    void showText();

    const ParameterImage& m_image;
    int m_channel;
    PresetFileDialogs& m_dialogs;
    QLabel* m_formatLabel;
    QComboBox* m_format;
    QPlainTextEdit* m_text;
    QLabel* m_status;
    QPushButton* m_copy;
    QPushButton* m_save;
};

} // namespace vqd
