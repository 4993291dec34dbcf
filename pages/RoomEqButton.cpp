#include "RoomEqButton.h"

#include "CCFStatic.h"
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
    m_load = m_menu->addAction(QString(), this, &RoomEqButton::loadMeasurement);
    m_load->setObjectName(QStringLiteral("Act_LoadMeasurement"));
    m_clear = m_menu->addAction(QString(), this, &RoomEqButton::clearMeasurement);
    m_clear->setObjectName(QStringLiteral("Act_ClearMeasurement"));
    connect(this, &QPushButton::clicked, this, [this] { m_menu->popup(mapToGlobal(rect().bottomLeft())); });
    connect(&context.selection, &OutputSelection::currentChannelChanged, this, &RoomEqButton::showStored);
    retranslate();
    showStored();
}

void RoomEqButton::retranslate()
{
    setText(tr("房间均衡"));
    m_load->setText(tr("加载测量…"));
    m_clear->setText(tr("清除测量"));
}

void RoomEqButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    PictureButton::changeEvent(event);
}

void RoomEqButton::loadMeasurement()
{
    const QString path = m_context.window.fileDialogs().openFileName(
        tr("加载测量"), QString(), tr("测量文件 (*.txt *.csv *.frd);;所有文件 (*)"));
    if (path.isEmpty())
        return;
    const FileRead file = readRegularFile(path, roomeq::MeasurementMaxBytes, "measurement file");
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
    stored.curve = roomeq::normalised(roomeq::resampleToGrid(parsed.measurement));
    stored.source = path;
    const int channel = m_context.selection.currentChannel();
    roomeq::storeMeasurement(channel, stored);
    m_curve.setMeasurement(stored.curve, stored.offsetDb);
    m_clear->setEnabled(true);
}

void RoomEqButton::clearMeasurement()
{
    roomeq::forgetMeasurement(m_context.selection.currentChannel());
    m_curve.clearMeasurement();
    m_clear->setEnabled(false);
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
}

} // namespace vqd
