#pragma once

#include "FramelessDialog.h"

class QLabel;

namespace vqd {

class ParameterImage;

// Software and device versions, the model with its serial number, and the
// maker's notice.
class AboutDlg : public FramelessDialog
{
    Q_OBJECT
public:
    AboutDlg(ParameterImage& image, const QString& deviceVersion, QWidget* parent = nullptr);

    // The model name, followed by " (S/N: <serial>)" when the serial-number
    // text holds the first four characters of the model name.
    static QString modelLine(const QString& serialNumber);

public slots:
    void on_QB_CloseDlg_clicked() override;

protected:
    void retranslate() override;

private:
    QLabel* label(const char* name, int x, int y, int width, Qt::Alignment align);

    QLabel* m_softwareTitle;
    QLabel* m_softwareVersion;
    QLabel* m_deviceTitle;
    QLabel* m_deviceVersion;
    QLabel* m_model;
    QLabel* m_notice;
    QString m_deviceText;
};

} // namespace vqd
