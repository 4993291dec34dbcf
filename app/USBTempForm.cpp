/*
 * Builds a fixed-size strip of link button, label, read-only temperature box and bar, and
 * rate-limits temperature updates with a single-shot timer. Each shown reading starts the timer,
 * and unforced readings that arrive while it runs are dropped. The button's checked look follows
 * m_connected, which only showConnected sets. A click emits usbClick with the requested new state
 * and leaves the look unchanged.
 */
#include "USBTempForm.h"

#include "ControlNames.h"
#include "NumSpin.h"
#include "PictureButton.h"
#include "ScaleFactor.h"
#include "TempLightPack.h"

#include <QEvent>
#include <QLabel>

namespace vqd {

namespace {
int px(int designed)
{
    return ScaleFactor::px(designed);
}
} // namespace

USBTempForm::USBTempForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("QTemp_widget"));
    setFixedSize(px(360), px(36));

    m_link = new PictureButton(this);
    m_link->setObjectName(QStringLiteral("QBtn_LinkUSB"));
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setFocusPolicy(Qt::TabFocus);
    m_link->setCheckable(true);
    m_link->setPictures(QStringLiteral("Public/USB_Link_Normal"), QStringLiteral("Public/USB_Link_Focus"),
                        QStringLiteral("Public/USB_Link_Sel"), QStringLiteral("Public/USB_Link_Sel"));
    m_link->setGeometry(px(9), px(5), px(32), px(26));
    connect(m_link, &QPushButton::clicked, this, &USBTempForm::on_QBtn_LinkUSB_clicked);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("MainGainlabel"));
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label->setGeometry(px(50), px(7), px(80), px(22));

    m_temp = new NumSpin(this);
    m_temp->setObjectName(QStringLiteral("spinBox_temp"));
    m_temp->setKind(ValueKind::Temperature);
    // One below the scale: no reading, shown as a dash rather than a false 0°C.
    m_temp->setRange(NoReading, 150);
    m_temp->setSpecialValueText(QStringLiteral("--"));
    m_temp->setValue(NoReading);
    m_temp->setReadOnly(true);
    m_temp->setFocusPolicy(Qt::NoFocus);
    m_temp->setGeometry(px(138), px(7), px(54), px(22));

    m_bar = new TempLightPack(this);
    // The bar saturates at 100 while the box shows up to 150, because TempLightPack::setValue
    // clamps higher readings to a full bar.
    m_bar->setMaximum(100);
    m_bar->setGeometry(px(200), px(12), px(150), px(12));

    m_limit.setSingleShot(true);
    // A coarse timer may run 5 % late, holding back a reading due at 5 s.
    m_limit.setTimerType(Qt::PreciseTimer);
    m_limit.setInterval(UpdateLimitMs);
    retranslate();
}

void USBTempForm::retranslate()
{
    m_label->setText(tr("温度"));
    m_link->setAccessibleName(ControlNames::usbConnection());
    m_temp->setAccessibleName(ControlNames::temperature());
    // The tooltip depends on m_connected, which is why showConnected calls this again.
    m_link->setToolTip(m_connected ? tr("断开设备") : tr("连接设备"));
}

void USBTempForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void USBTempForm::showConnected(bool connected)
{
    m_connected = connected;
    m_link->setChecked(connected);
    retranslate();
}

void USBTempForm::on_QBtn_LinkUSB_clicked()
{
    // The click toggles the button; its look stays with the link state.
    m_link->setChecked(m_connected);
    // Asks for the opposite of the current state; the look changes only when showConnected is
    // later called.
    emit usbClick(!m_connected);
}

void USBTempForm::showTemperature(int v, bool forced)
{
    if (m_limit.isActive() && !forced)
        return;
    // A negative reading shows as 0 rather than the dash, since the box's dash belongs to
    // NoReading (-1). The bar gets v as it is and clamps it to 0..100 itself.
    m_temp->setValue(qBound(0, v, 150));
    m_bar->setValue(v);
    // Restarting on every shown reading, forced or not, makes the next unforced one wait a full
    // UpdateLimitMs from this one.
    m_limit.start();
}

void USBTempForm::showNoReading()
{
    m_temp->setValue(NoReading);
    m_bar->setValue(0);
    // The first reading of the next connection shows at once.
    m_limit.stop();
}

int USBTempForm::shownTemperature() const
{
    return m_temp->value();
}

} // namespace vqd
