/*
 * Shows one checkable, colour-coded button per output and a gain-step combo box, and keeps both in
 * the image's page state. Each button writes its channel's line switch and asks for the EQ map to
 * be redrawn; the combo box writes the gain step as a code. refresh and showStep read the state
 * back with the box's signals blocked, so showing a value is never stored as a choice.
 */
#include "Channel_LineDlg.h"

#include "ControlNames.h"
#include "CurveColours.h"
#include "LineButton.h"
#include "ParameterImage.h"
#include "ScaleFactor.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace vqd {

namespace {
int px(int designed)
{
    return ScaleFactor::px(designed);
}

// The step choices as shown and as gain-code units.
const char* const StepTexts[] = {"0.1", "0.5", "1.0"};
// Matches StepTexts index for index, so "0.5" is stored as 5 gain-code units.
constexpr int StepCodes[] = {1, 5, 10};
} // namespace

Channel_LineDlg::Channel_LineDlg(ParameterImage& image, QWidget* parent) : QWidget(parent), m_image(image)
{
    setObjectName(QStringLiteral("Channel_LineDlg"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(px(80), px(3), 0, px(3));
    row->setSpacing(px(5));
    for (int c = 0; c < layout::OutputCount; ++c) {
        auto* b = new LineButton(QStringLiteral("CH-%1").arg(c + 1), this);
        b->setObjectName(QStringLiteral("QBtn_Line_CH%1").arg(c + 1));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::TabFocus);
        b->setCursor(Qt::PointingHandCursor);
        const QColor colour = curvecolours::channel(c);
        // Each button uses its channel's curve colour, so a switch matches the line it shows.
        b->setColors(QColor("#c3c3c3"), colour.lighter(130), colour, colour.lighter(130));
        b->setFixedSize(px(55), px(20));
        connect(b, &QPushButton::clicked, this, &Channel_LineDlg::SLOT_Btn_Clicked);
        row->addWidget(b);
        // Buttons sit at their channel's index, which is how SLOT_Btn_Clicked finds a sender's
        // channel.
        m_buttons[size_t(c)] = b;
    }
    row->addStretch(1);
    m_stepLabel = new QLabel(this);
    m_stepLabel->setObjectName(QStringLiteral("label_db_step"));
    m_stepLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_stepLabel->setMinimumWidth(px(90));
    row->addWidget(m_stepLabel);
    m_step = new QComboBox(this);
    m_step->setObjectName(QStringLiteral("comboBox_db_step"));
    for (const char* text : StepTexts)
        m_step->addItem(QLatin1String(text));
    // The width follows the font and the style sheet of the language and scale
    // in use: a fixed width clipped the text where either is wider.
    m_step->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_step->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_step);
    connect(m_step, &QComboBox::currentTextChanged, this,
            &Channel_LineDlg::on_comboBox_db_step_currentTextChanged);
    retranslate();
    refresh();
}

void Channel_LineDlg::refresh()
{
    const PageState& state = m_image.pageState();
    for (int c = 0; c < layout::OutputCount; ++c)
        m_buttons[size_t(c)]->setChecked(state.channelLines[size_t(c)]);
    showStep();
}

void Channel_LineDlg::showStep()
{
    const int step = m_image.pageState().eqGainStep;
    // Without the blocker, setting the index would emit currentTextChanged and write the step back
    // as if the user had chosen it.
    const QSignalBlocker blocker(m_step);
    // Codes 5 and 10 select the second and third entries; any other code, 1 included, shows the
    // first entry, "0.1".
    m_step->setCurrentIndex(step == 5 ? 1 : (step == 10 ? 2 : 0));
}

void Channel_LineDlg::SLOT_Btn_Clicked()
{
    // Finds the sender's channel by matching it against the buttons; whether or not it matches,
    // the map is asked to redraw.
    const auto* button = qobject_cast<LineButton*>(sender());
    for (int c = 0; c < layout::OutputCount; ++c)
        if (m_buttons[size_t(c)] == button)
            m_image.pageState().channelLines[size_t(c)] = button->isChecked();
    emit updateEQMap();
}

void Channel_LineDlg::on_comboBox_db_step_currentTextChanged(const QString& arg1)
{
    // Text that is not among StepTexts leaves the stored step unchanged.
    for (size_t i = 0; i < std::size(StepTexts); ++i)
        if (arg1 == QLatin1String(StepTexts[i]))
            m_image.pageState().eqGainStep = StepCodes[i];
}

void Channel_LineDlg::retranslate()
{
    m_stepLabel->setText(tr("EQ增益步径"));
    m_step->setAccessibleName(ControlNames::eqGainStep());
    // Where a combo box reports its current text as its name, the label names it.
    m_stepLabel->setBuddy(m_step);
    for (int c = 0; c < layout::OutputCount; ++c)
        m_buttons[size_t(c)]->setAccessibleName(ControlNames::channelLine(c));
    // Setting the texts again must not be taken for a choice of the user.
    showStep();
}

void Channel_LineDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

} // namespace vqd
