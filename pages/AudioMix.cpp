/*
 * Fills the mix-source panel with five source tiles, the last one meaning off, and connects each
 * button to On_Source_Clicked. Both refresh and each click show the chosen code and then call
 * restyle. restyle greys any tile whose code equals both the main and the mix source, except Off.
 * A click holds off status mirroring for the main-source panel's hold-off time before it writes
 * the new mix source into the system record.
 */
#include "AudioMix.h"

#include "AudioSetDlg.h"
#include "ControlNames.h"
#include "MainWindowRef.h"
#include "PageContext.h"
#include "ParameterImage.h"
#include "SourceButton.h"

#include <QLabel>
#include <QStyle>
#include <QVariant>

namespace vqd {

AudioMix::AudioMix(PageContext& context, QWidget* parent) : SourcePanel(context, parent)
{
    setObjectName(QStringLiteral("AudioMix"));
    addSource(Spdif, "QB_SPDIF", QStringLiteral("AudioMix/Spdif"), "AudioMix_spdif_text", 0);
    addSource(HighLevel, "QB_Hilevel", QStringLiteral("AudioMix/HiLevel"), "AudioMix_hilevel_text", 1);
    addSource(Bluetooth, "QB_BLE", QStringLiteral("AudioMix/BLE"), "AudioMix_ble_text", 2);
    addSource(Aux, "QB_AUX", QStringLiteral("AudioMix/AUX"), "AudioMix_aux_text", 3);
    addSource(Off, "QB_MixerOFF", QStringLiteral("AudioMix/Off"), "AudioMix_Off_text", 4);
    for (SourceButton* b : m_buttons)
        connect(b, &QPushButton::clicked, this, &AudioMix::On_Source_Clicked);
    retranslate();
    refresh();
}

void AudioMix::retranslate()
{
    m_title->setText(tr("辅助音源选择"));
    retranslateSources();
}

QString AudioMix::tileName(const QString& source) const
{
    return ControlNames::mixSource(source);
}

void AudioMix::refresh()
{
    showChosen(m_context.image.system().mixSource());
    restyle();
}

void AudioMix::On_Source_Clicked()
{
    // A sender that is not a SourceButton gives null and the click is ignored.
    auto* clicked = qobject_cast<SourceButton*>(sender());
    if (!clicked)
        return;
    // The hold-off comes before the write, so a status reply still in flight cannot restore the
    // old mix source.
    m_context.window.holdOffMirroring(AudioSetDlg::SourceHoldOffMs);
    m_context.image.system().setMixSource(clicked->code());
    showChosen(clicked->code());
    restyle();
}

void AudioMix::restyle()
{
    const int mainSource = m_context.image.system().mainSource();
    const int mixSource = m_context.image.system().mixSource();
    for (int i = 0; i < m_buttons.size(); ++i) {
        const int code = m_buttons[i]->code();
        // With main Bluetooth and mix Bluetooth, the Bluetooth tile is greyed; with main Aux and
        // mix Bluetooth, none is. Off is never greyed, even when both codes equal Off.
        const bool greyed = code != Off && code == mainSource && code == mixSource;
        m_buttons[i]->setGreyed(greyed);
        QLabel* c = m_captions[i];
        if (c->property("greyed").toBool() != greyed) {
            // The style sheet draws a greyed caption from this property.
            c->setProperty("greyed", greyed);
            // Unpolish and polish make the style sheet re-read the changed property; this is done
            // only when the flag actually changes.
            c->style()->unpolish(c);
            c->style()->polish(c);
        }
    }
}

} // namespace vqd
