/*
 * Shows one output's filters as text in one of three export formats and copies or saves that same
 * text on request. text() rebuilds the string from the parameter image through roomeq::exportText
 * on every call, so the preview, the clipboard and the saved file each reflect the image at that
 * moment. Saving asks PresetFileDialogs for a path, writes through writeFileBeside and reports the
 * outcome in the status label.
 */
#include "FilterExportDlg.h"

#include "FileWrite.h"
#include "PresetFileDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vqd {

using roomeq::ExportFormat;

namespace {
// The formats in the order of the box.
constexpr ExportFormat Formats[] = {ExportFormat::Apo, ExportFormat::FilterSettings, ExportFormat::Biquads};
} // namespace

FilterExportDlg::FilterExportDlg(const ParameterImage& image, int channel, PresetFileDialogs& dialogs,
                                 QWidget* parent)
    : FramelessDialog(parent), m_image(image), m_channel(channel), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("FilterExportDlg"));
    setDesignSize(DesignWidth, DesignHeight);

    m_formatLabel = new QLabel(body());
    place(m_formatLabel, 20, 42, 150, 26);
    m_format = new QComboBox(body());
    m_format->setObjectName(QStringLiteral("QCB_ExportFormat"));
    // Three empty items whose texts retranslate() fills; item i stands for Formats[i], so the
    // count must match the array.
    for (int i = 0; i < 3; ++i)
        m_format->addItem(QString());
    place(m_format, 180, 42, 400, 26);
    // Connected after the items are added: adding the first item moves the index from -1 to 0 and
    // emits the signal, and showText() needs m_text, which does not exist yet.
    connect(m_format, qOverload<int>(&QComboBox::currentIndexChanged), this, &FilterExportDlg::showText);

    m_text = new QPlainTextEdit(body());
    m_text->setObjectName(QStringLiteral("QText_Export"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    place(m_text, 20, 76, 560, 280);

    m_status = new QLabel(body());
    m_status->setObjectName(QStringLiteral("QLabel_ExportStatus"));
    m_status->setWordWrap(true);
    place(m_status, 20, 362, 560, 32);

    m_copy = new QPushButton(body());
    m_copy->setObjectName(QStringLiteral("QB_skip"));
    m_copy->setCursor(Qt::PointingHandCursor);
    place(m_copy, 260, 402, 150, 28);
    connect(m_copy, &QPushButton::clicked, this, &FilterExportDlg::copy);

    m_save = new QPushButton(body());
    m_save->setObjectName(QStringLiteral("QB_next"));
    m_save->setCursor(Qt::PointingHandCursor);
    place(m_save, 430, 402, 150, 28);
    connect(m_save, &QPushButton::clicked, this, &FilterExportDlg::save);
    // Neither button takes on the default role when it gets focus.
    m_copy->setAutoDefault(false);
    m_save->setAutoDefault(false);

    retranslate();
    showText();
}

ExportFormat FilterExportDlg::format() const
{
    const int index = m_format->currentIndex();
    // An index outside the array, such as -1 for an empty box, falls back to the first format.
    return Formats[index >= 0 && index < 3 ? index : 0];
}

QString FilterExportDlg::text() const
{
    // The label is 1-based: channel 0 is exported as "CH-1".
    return roomeq::exportText(m_image, m_channel, format(), QStringLiteral("CH-%1").arg(m_channel + 1));
}

void FilterExportDlg::retranslate()
{
    setTitle(tr("导出滤波器") + QStringLiteral(" - CH-%1").arg(m_channel + 1));
    m_formatLabel->setText(tr("格式"));
    m_formatLabel->setBuddy(m_format);
    m_text->setAccessibleName(tr("导出的滤波器文本"));
    m_format->setItemText(0, tr("Equalizer APO / AutoEQ 文本"));
    m_format->setItemText(1, tr("测量软件的滤波器设置文本"));
    m_format->setItemText(2, tr("双二阶系数（48 kHz）"));
    m_copy->setText(tr("复制"));
    m_save->setText(tr("保存…"));
}

void FilterExportDlg::showText()
{
    m_text->setPlainText(text());
    // Any copy or save message refers to the text shown before, so it is dropped.
    m_status->clear();
}

void FilterExportDlg::copy()
{
    QApplication::clipboard()->setText(text());
    m_status->setText(tr("已复制到剪贴板。"));
}

void FilterExportDlg::save()
{
    const QString path =
        m_dialogs.saveFileName(tr("导出滤波器"), QStringLiteral("CH-%1.txt").arg(m_channel + 1),
                               tr("文本文件 (*.txt);;所有文件 (*)"));
    // An empty path means the file dialog was cancelled: nothing is written and the status stays
    // as it was.
    if (path.isEmpty())
        return;
    const FileWriteResult written = writeFileBeside(path, text().toUtf8());
    if (!written.ok()) {
        // Only the file name is shown in the failure message, followed by the writer's error text.
        m_status->setText(tr("保存失败：%1: %2").arg(QFileInfo(path).fileName(), written.error));
        return;
    }
    m_status->setText(tr("已保存：%1").arg(QDir::toNativeSeparators(path)));
}

} // namespace vqd
