/*
 * Button that pops up a menu of room-EQ actions for the current output: import and export filter
 * lists, load and clear a measurement, and fit the EQ to a target. Measurements are kept per
 * channel by the roomeq store. showStored() pushes the current channel's measurement to the curve
 * widget and enables Clear and Fit; it reruns on channel changes and after each load or clear.
 * Actions that change the image first pass editable(), which refuses while the data is locked, and
 * afterwards call edited() so the pages redraw.
 */
#include "RoomEqButton.h"

#include "CCFStatic.h"
#include "DataLock.h"
#include "EqFitDlg.h"
#include "FilterExportDlg.h"
#include "FilterImportDlg.h"
#include "MainWindowRef.h"
#include "Measurement.h"
#include "MeasurementStore.h"
#include "MessageKinds.h"
#include "OutputSelection.h"
#include "PageContext.h"
#include "PresetFileDialogs.h"
#include "PresetFileRead.h"
#include "QMsgBox.h"

#include <QEvent>
#include <QFileInfo>
#include <QMenu>

namespace vqd {

RoomEqButton::RoomEqButton(PageContext& context, CCFStatic& curve, QWidget* parent)
    : PictureButton(parent), m_context(context), m_curve(curve), m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("QB_RoomEQ"));
    m_menu->setObjectName(QStringLiteral("RoomEQMenu"));
    m_import = m_menu->addAction(QString(), this, &RoomEqButton::importFilters);
    m_import->setObjectName(QStringLiteral("Act_ImportFilters"));
    m_export = m_menu->addAction(QString(), this, &RoomEqButton::exportFilters);
    m_export->setObjectName(QStringLiteral("Act_ExportFilters"));
    m_menu->addSeparator();
    m_load = m_menu->addAction(QString(), this, &RoomEqButton::loadMeasurement);
    m_load->setObjectName(QStringLiteral("Act_LoadMeasurement"));
    m_clear = m_menu->addAction(QString(), this, &RoomEqButton::clearMeasurement);
    m_clear->setObjectName(QStringLiteral("Act_ClearMeasurement"));
    m_fit = m_menu->addAction(QString(), this, &RoomEqButton::fitToTarget);
    m_fit->setObjectName(QStringLiteral("Act_FitToTarget"));
    // The menu opens at the button's bottom-left corner, mapped to global coordinates.
    connect(this, &QPushButton::clicked, this, [this] { m_menu->popup(mapToGlobal(rect().bottomLeft())); });
    connect(&context.selection, &OutputSelection::currentChannelChanged, this, &RoomEqButton::showStored);
    // Offset changes made on the curve are written back into the current channel's stored
    // measurement; with nothing stored they are ignored.
    connect(&curve, &CCFStatic::measurementOffsetChanged, this, [this](double offsetDb) {
        const int channel = m_context.selection.currentChannel();
        std::optional<roomeq::StoredMeasurement> stored = roomeq::storedMeasurement(channel);
        if (!stored)
            return;
        stored->offsetDb = offsetDb;
        roomeq::storeMeasurement(channel, *stored);
    });
    retranslate();
    showStored();
}

void RoomEqButton::retranslate()
{
    setText(tr("房间均衡"));
    m_import->setText(tr("导入滤波器…"));
    m_export->setText(tr("导出滤波器…"));
    m_load->setText(tr("加载测量…"));
    m_clear->setText(tr("清除测量"));
    m_fit->setText(tr("拟合到目标…"));
}

void RoomEqButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    PictureButton::changeEvent(event);
}

void RoomEqButton::loadMeasurement()
{
    // There is no lock check here: loading a measurement changes only the stored curve, not the
    // image. An empty path means the dialog was cancelled.
    const QString path = m_context.window.fileDialogs().openFileName(
        tr("加载测量"), QString(), tr("测量文件 (*.txt *.csv *.frd);;所有文件 (*)"));
    if (path.isEmpty())
        return;
    const FileRead file = readRegularFile(path, roomeq::MeasurementMaxBytes, "measurement file");
    // The read error is replaced by the parse message when the read succeeds, so a single test
    // covers both failures.
    QString problem = file.error;
    roomeq::MeasurementParse parsed;
    if (file.ok()) {
        parsed = roomeq::parseMeasurement(file.bytes);
        problem = parsed.message();
    }
    if (!problem.isEmpty()) {
        QMsgBox::ask(msgbox::Error, msgbox::Ok,
                     tr("无法加载测量文件") + QLatin1Char('\n') + QFileInfo(path).fileName() +
                         QStringLiteral(": ") + problem,
                     0, window());
        return;
    }
    roomeq::StoredMeasurement stored;
    // The curve is resampled to the grid before it is normalised. offsetDb keeps its default
    // value.
    stored.curve = roomeq::normalised(roomeq::resampleToGrid(parsed.measurement));
    stored.source = path;
    roomeq::storeMeasurement(m_context.selection.currentChannel(), stored);
    showStored();
}

void RoomEqButton::clearMeasurement()
{
    roomeq::forgetMeasurement(m_context.selection.currentChannel());
    showStored();
}

void RoomEqButton::showStored()
{
    const std::optional<roomeq::StoredMeasurement> stored =
        roomeq::storedMeasurement(m_context.selection.currentChannel());
    if (stored)
        m_curve.setMeasurement(stored->curve, stored->offsetDb);
    else
        m_curve.clearMeasurement();
    m_clear->setEnabled(stored.has_value());
    // A fit needs a measurement of the output.
    m_fit->setEnabled(stored.has_value());
}

bool RoomEqButton::editable()
{
    // While locked, the user gets a tip box and the action stops.
    if (!m_context.dataLock.isLocked())
        return true;
    QMsgBox::ask(msgbox::Tip, msgbox::Ok, tr("数据已加密，不能修改调音。"), 0, window());
    return false;
}

void RoomEqButton::edited()
{
    // The pages show the new values; the link's change detection sends them.
    m_context.window.refreshPages(false);
}

void RoomEqButton::importFilters()
{
    // The lock is checked before any file is chosen.
    if (!editable())
        return;
    const QString path = m_context.window.fileDialogs().openFileName(
        tr("导入滤波器"), QString(), tr("滤波器列表 (*.txt *.cfg);;所有文件 (*)"));
    if (path.isEmpty())
        return;
    const FileRead file = readRegularFile(path, roomeq::FilterListMaxBytes, "filter list");
    if (!file.ok()) {
        QMsgBox::ask(msgbox::Error, msgbox::Ok,
                     tr("无法导入滤波器") + QLatin1Char('\n') + QFileInfo(path).fileName() +
                         QStringLiteral(": ") + file.error,
                     0, window());
        return;
    }
    const int channel = m_context.selection.currentChannel();
    FilterImportDlg dialog(m_context.image, channel, QFileInfo(path).fileName(),
                           roomeq::decodeFilterText(file.bytes), window());
    // The mapping is applied only when the dialog is accepted and reports that it can apply.
    if (dialog.exec() != QDialog::Accepted || !dialog.canApply())
        return;
    roomeq::applyMapping(m_context.image, channel, dialog.mapping());
    edited();
}

void RoomEqButton::exportFilters()
{
    // No lock check here, unlike import and fit.
    FilterExportDlg dialog(m_context.image, m_context.selection.currentChannel(),
                           m_context.window.fileDialogs(), window());
    dialog.exec();
}

void RoomEqButton::fitToTarget()
{
    const int channel = m_context.selection.currentChannel();
    const std::optional<roomeq::StoredMeasurement> stored = roomeq::storedMeasurement(channel);
    // A measurement must be stored, and the data must be editable, before the fit dialog opens.
    if (!stored || !editable())
        return;
    EqFitDlg dialog(m_context.image, channel, stored->curve, m_context.window.fileDialogs(), window());
    // Cancelled, still fitting, or fitted with zero points: the image is left untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.isFitting() || dialog.fitted().points == 0)
        return;
    // The snapshot is taken before applyBands changes the image.
    m_context.window.snapshotBefore(PresetHost::Replacing::Fit);
    roomeq::applyBands(m_context.image, channel, dialog.fitted().bands);
    edited();
}

} // namespace vqd
