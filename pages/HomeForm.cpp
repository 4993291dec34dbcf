/*
 * Builds the Home page as a grid of three rows of equal stretch, holding the main-source panel,
 * the mix-source panel and the preset panel, and passes refreshes and language changes on to them.
 * The main panel is handed the mix panel when it is built. Each updateEffName signal from the
 * shared image moves the preset panel's mark to the image's current preset.
 */
#include "HomeForm.h"

#include "AudioMix.h"
#include "AudioSetDlg.h"
#include "MCUPreset_Load_Save_Dlg.h"
#include "PageContext.h"
#include "ParameterImage.h"
#include "ScaleFactor.h"

#include <QEvent>
#include <QGridLayout>

namespace vqd {

namespace {
// Creates a named container for one row, with a grid layout that has no margins; the caller adds
// its panel to that layout.
QWidget* makeRow(QWidget* parent, const char* name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    auto* l = new QGridLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    return w;
}
} // namespace

HomeForm::HomeForm(PageContext& context, QWidget* parent) : Page(context, PageId::Home, parent)
{
    setObjectName(QStringLiteral("HomeForm"));
    setAttribute(Qt::WA_StyledBackground);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(ScaleFactor::px(6), ScaleFactor::px(6), ScaleFactor::px(6), ScaleFactor::px(6));
    grid->setSpacing(ScaleFactor::px(6));

    QWidget* mainRow = makeRow(this, "widget_inputsource");
    m_main = new AudioSetDlg(context, mainRow);
    mainRow->layout()->addWidget(m_main);
    QWidget* mixRow = makeRow(this, "widget_audiomix");
    m_mix = new AudioMix(context, mixRow);
    mixRow->layout()->addWidget(m_mix);
    m_presets = new MCUPreset_Load_Save_Dlg(context, this);

    grid->addWidget(mainRow, 0, 0);
    grid->addWidget(mixRow, 1, 0);
    grid->addWidget(m_presets, 2, 0);
    // Each row gets stretch 1, so the three panels share any extra height evenly.
    for (int row = 0; row < 3; ++row)
        grid->setRowStretch(row, 1);

    m_main->setMixPanel(m_mix);
    connect(&context.image, &ParameterImage::updateEffName, this, &HomeForm::Slot_update_focus_PG);
}

void HomeForm::refresh()
{
    m_main->refresh();
    m_mix->refresh();
    m_presets->refresh();
}

void HomeForm::Slot_update_focus_PG()
{
    m_presets->markSlot(m_context.image.system().currentPreset());
}

void HomeForm::changeEvent(QEvent* event)
{
    // Only the two source panels are retranslated here; the preset panel follows the language by
    // itself through Language::LanguageChaned.
    if (event->type() == QEvent::LanguageChange) {
        m_main->retranslate();
        m_mix->retranslate();
    }
    Page::changeEvent(event);
}

} // namespace vqd
