/*
 * Shows and edits the EQ of the current output channel. A grid holds the channel list with its
 * link, lock and reset buttons; the CCFStatic curve; the high-pass, low-pass and gain/phase
 * panels; the line toggles; the mode and bypass buttons; and one OutEQControls strip per band,
 * placed under that band on the curve. The shared OutputSelection decides the channel: its signals
 * lead to showChannel or to re-marking rows, and refreshFor rereads everything from the image.
 * Band edits from a strip or from the curve return through SLOT_UpdateEQData, which copies the
 * band to linked outputs and moves the band highlight. Actions that rewrite many settings ask
 * first through QMsgBox, and some hold off status mirroring.
 */
#include "EQForm.h"

#include "BandStripRow.h"
#include "CCFStatic.h"
#include "CH_Map_Button.h"
#include "CH_OutRoute.h"
#include "Channel_LineDlg.h"
#include "ControlNames.h"
#include "CrossoverMemory.h"
#include "DataLock.h"
#include "EqBandEdits.h"
#include "HPFForm.h"
#include "Language.h"
#include "LinkView.h"
#include "MainWindowRef.h"
#include "MessageKinds.h"
#include "Msg_LinkCH_Dlg.h"
#include "NumSpin.h"
#include "OutEQControls.h"
#include "OutputSelection.h"
#include "PageContext.h"
#include "ParameterImage.h"
#include "PendingOperationsEnvironment.h"
#include "PhaseGainForm.h"
#include "PictureButton.h"
#include "QMsgBox.h"
#include "RoomEqButton.h"
#include "ScaleFactor.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vqd {

namespace {
// Turns a size drawn at the designed scale into pixels at the current ScaleFactor.
int px(int designed)
{
    return ScaleFactor::px(designed);
}

// Status replies must not undo an EQ reset or a whole-channel bypass.
constexpr int EqRewriteHoldOffMs = 1000;

// Only the Next answer counts as yes; any other return value is taken as no.
bool yes(const QString& question, QWidget* parent)
{
    return QMsgBox::ask(msgbox::Tip, msgbox::NoYes, question, 0, parent) == QMsgBox::Next;
}

// The buttons' pictures are drawn at these designed sizes.
PictureButton* makeButton(QWidget* parent, const char* name, bool checkable, int width)
{
    // The width comes from the caller, while the height is always 24 designed pixels.
    auto* b = new PictureButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setCheckable(checkable);
    b->setCursor(Qt::PointingHandCursor);
    // Reached with the keyboard; a click leaves the focus in the box being typed in.
    b->setFocusPolicy(Qt::TabFocus);
    b->setFixedSize(px(width), px(24));
    b->setTextColors(QColor("#bac6da"), QColor("#ffffff"));
    return b;
}

// A margin-free vertical host, so the single panel placed in it fills it.
QWidget* makeHost(QWidget* parent, const char* name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    return w;
}
} // namespace

EQForm::EQForm(PageContext& context, QWidget* parent)
    : Page(context, PageId::Eq, parent), m_edits(std::make_unique<EqBandEdits>(context.image))
{
    setObjectName(QStringLiteral("EQForm"));
    setAttribute(Qt::WA_StyledBackground);
    ParameterImage& image = context.image;
    const LinkView& link = context.link;
    // The third callback reads eqGainStep from page state on each call, so a new step applies
    // without rebuilding the environment. Both lambdas capture by reference, so the image and the
    // link must outlive the page.
    m_environment = std::make_unique<PendingOperationsEnvironment>(
        context.pending, [&link] { return link.isConnected(); },
        [&image] { return image.pageState().eqGainStep; });

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(px(6), px(6), px(6), px(6));
    grid->setHorizontalSpacing(px(8));
    grid->setVerticalSpacing(px(6));

    auto* routes = new QWidget(this);
    routes->setObjectName(QStringLiteral("QCH_Route_Widget"));
    buildChannelList(routes);
    grid->addWidget(routes, 0, 0);

    // The curve reads the image itself. After edits made elsewhere it is brought up to date
    // through reloadRow or setChannel.
    m_curve = new CCFStatic(image, this);
    m_curve->setObjectName(QStringLiteral("QOutputEQ_Map"));
    m_curve->setMinimumSize(px(640), px(300));
    m_curve->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grid->addWidget(m_curve, 0, 1);

    auto* panels = new QVBoxLayout;
    panels->setSpacing(px(6));
    QWidget* highPassHost = makeHost(this, "QCH_Hi_Widget");
    QWidget* lowPassHost = makeHost(this, "QCH_Lo_Widget");
    QWidget* gainPhaseHost = makeHost(this, "QCH_GainPhase_Widget");
    m_highPass = new HPFForm(context, highPassHost);
    m_lowPass = new HPFForm(context, lowPassHost);
    // Both crossover panels use the same class; setLowPass turns this second one into the low-pass
    // panel.
    m_lowPass->setLowPass();
    m_gainPhase = new PhaseGainForm(context, gainPhaseHost);
    highPassHost->layout()->addWidget(m_highPass);
    lowPassHost->layout()->addWidget(m_lowPass);
    gainPhaseHost->layout()->addWidget(m_gainPhase);
    for (QWidget* host : {highPassHost, lowPassHost, gainPhaseHost})
        panels->addWidget(host);
    // RoomEqButton takes the curve by reference, so the curve has to be built first.
    m_roomEq = new RoomEqButton(context, *m_curve, this);
    m_roomEq->setPictures(QStringLiteral("Public/EQ/ResetByPass_Normal"),
                          QStringLiteral("Public/EQ/ResetByPass_Focus"));
    m_roomEq->setCursor(Qt::PointingHandCursor);
    m_roomEq->setFocusPolicy(Qt::TabFocus);
    m_roomEq->setFixedSize(px(92), px(24));
    m_roomEq->setTextColors(QColor("#bac6da"), QColor("#ffffff"));
    panels->addWidget(m_roomEq, 0, Qt::AlignRight);
    panels->addStretch(1);
    grid->addLayout(panels, 0, 2);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(px(8));
    auto* lineHost = new QWidget(this);
    lineHost->setObjectName(QStringLiteral("QEQLine_Widget"));
    auto* lineLayout = new QVBoxLayout(lineHost);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    m_lines = new Channel_LineDlg(image, lineHost);
    lineLayout->addWidget(m_lines);
    middle->addWidget(lineHost, 1);
    // The twelve line buttons need the width of the channel list and the curve together.
    grid->addLayout(middle, 1, 0, 1, 2);

    // buildButtons creates m_parametric, m_graphic, m_bypass and m_reset, which modeBox adds just
    // below, so it must run before them.
    buildButtons();
    auto* modeBox = new QGridLayout;
    modeBox->setHorizontalSpacing(px(10));
    modeBox->setVerticalSpacing(px(4));
    modeBox->addWidget(m_parametric, 0, 0);
    modeBox->addWidget(m_graphic, 0, 1);
    modeBox->addWidget(m_bypass, 1, 0);
    modeBox->addWidget(m_reset, 1, 1);
    grid->addLayout(modeBox, 1, 2);

    m_bands = new BandStripRow(this);
    m_bands->setObjectName(QStringLiteral("QMainEQ_Widget"));
    // buildStrips needs m_curve and m_environment already built: each strip is given the
    // environment, and the centring lambda reads the curve.
    buildStrips(m_bands);
    grid->addWidget(m_bands, 2, 0, 1, 3);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(1, 1);

    // qOverload picks the two-argument slot, so the curve passes updateEQMap itself.
    connect(m_curve, &CCFStatic::eqChanged, this, qOverload<int, bool>(&EQForm::SLOT_UpdateEQData));
    connect(m_lines, &Channel_LineDlg::updateEQMap, this, qOverload<>(&EQForm::SLOT_Update_EQMap));
    for (HPFForm* panel : {m_highPass, m_lowPass})
        connect(panel, &HPFForm::hlpChanged, this, qOverload<int>(&EQForm::SLOT_Update_EQMap));
    connect(m_gainPhase, &PhaseGainForm::channelUnmuted, this, &EQForm::SLOT_UpdateLink_CHGain);
    connect(&context.selection, &OutputSelection::currentChannelChanged, this, &EQForm::showChannel);
    connect(&context.selection, &OutputSelection::eqPageReset, this, [this] {
        markRows();
        showLinkAndLock();
    });
    // After the curve takes the new lock state, refreshFor(true) rereads the strips with that
    // lock.
    connect(&context.dataLock, &DataLock::lockedChanged, this, [this](bool on) {
        m_curve->setLocked(on);
        refreshFor(true);
    });

    // retranslate needs every widget built. showChannel then sets the rows and the curve's
    // channel, and refresh rereads the rest from the image.
    retranslate();
    m_curve->setLocked(context.dataLock.isLocked());
    showChannel(channel());
    refresh();
}

EQForm::~EQForm() = default;

void EQForm::buildChannelList(QWidget* host)
{
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(2));
    for (int c = 0; c < layout::OutputCount; ++c) {
        auto* row = new CH_OutRoute(m_context.image, m_context.selection, m_context.window, c, host);
        // A row click goes straight to the selection. The page follows it through
        // currentChannelChanged and showChannel, not through the row.
        connect(row, &CH_OutRoute::routeIDChanged, &m_context.selection, &OutputSelection::setCurrentChannel);
        connect(row, &CH_OutRoute::muteChanged, this, &EQForm::channelPicturesChanged);
        // A role change sends the same channelPicturesChanged as a mute, with no arguments.
        connect(row, &CH_OutRoute::roleChanged, this, [this] { emit channelPicturesChanged(); });
        column->addWidget(row);
        m_routes.append(row);
    }
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(px(6));
    m_link = makeButton(host, "QBtn_RL_Link", true, 64);
    m_link->setPictures(QStringLiteral("Public/EQ/Link_Normal"), QStringLiteral("Public/EQ/Link_Focus"),
                        QStringLiteral("Public/EQ/Link_Sel"), QStringLiteral("Public/EQ/Link_Sel"));
    m_lock = makeButton(host, "QBtn_CHLock", true, 64);
    m_lock->setPictures(QStringLiteral("Public/EQ/Lock_Normal"), QStringLiteral("Public/EQ/Lock_Focus"),
                        QStringLiteral("Public/EQ/Lock_Sel"), QStringLiteral("Public/EQ/Lock_Sel"));
    m_resetMap = makeButton(host, "QB_Reset_map", false, 64);
    // The reset button reuses the lock pictures but is not checkable, so it has no selected
    // pictures.
    m_resetMap->setPictures(QStringLiteral("Public/EQ/Lock_Normal"), QStringLiteral("Public/EQ/Lock_Focus"));
    for (PictureButton* b : {m_link, m_lock, m_resetMap})
        buttons->addWidget(b);
    column->addLayout(buttons);
    column->addStretch(1);
    connect(m_link, &QPushButton::clicked, this, &EQForm::on_QBtn_RL_Link_clicked);
    connect(m_lock, &QPushButton::clicked, this, &EQForm::on_QBtn_CHLock_clicked);
    connect(m_resetMap, &QPushButton::clicked, this, &EQForm::on_QB_Reset_map_clicked);
}

void EQForm::buildButtons()
{
    m_parametric = new QRadioButton(this);
    m_parametric->setObjectName(QStringLiteral("QRB_PEQ"));
    m_graphic = new QRadioButton(this);
    m_graphic->setObjectName(QStringLiteral("QRB_GEQ"));
    for (QRadioButton* r : {m_parametric, m_graphic}) {
        r->setCursor(Qt::PointingHandCursor);
        r->setFocusPolicy(Qt::TabFocus);
    }
    connect(m_graphic, &QRadioButton::clicked, this, &EQForm::on_QRB_GEQ_clicked);
    connect(m_parametric, &QRadioButton::clicked, this, &EQForm::on_QRB_PEQ_clicked);

    m_bypass = makeButton(this, "QBtn_EQ_Bypass", true, 92);
    m_bypass->setPictures(QStringLiteral("Public/EQ/ByPass_Normal"), QStringLiteral("Public/EQ/ByPass_Focus"),
                          QStringLiteral("Public/EQ/ByPass_Sel"),
                          QStringLiteral("Public/EQ/ByPass_Sel_Focus"));
    m_reset = makeButton(this, "QBtn_EQ_Reset", false, 92);
    m_reset->setPictures(QStringLiteral("Public/EQ/ResetByPass_Normal"),
                         QStringLiteral("Public/EQ/ResetByPass_Focus"));
    connect(m_bypass, &QPushButton::clicked, this, &EQForm::on_QBtn_EQ_Bypass_clicked);
    connect(m_reset, &QPushButton::clicked, this, &EQForm::on_QBtn_EQ_Reset_clicked);
}

void EQForm::buildStrips(BandStripRow* row)
{
    auto* titleColumn = new QWidget(row);
    auto* titles = new QVBoxLayout(titleColumn);
    titles->setContentsMargins(0, px(3), 0, px(3));
    titles->setSpacing(px(4));
    titles->setAlignment(Qt::AlignTop);
    const char* names[] = {"EQ_Number_Title", "EQ_Freq_Title", "EQ_Q_Title", "EQ_dB_Title",
                           "EQ_Bypass_Title"};
    // m_titles must hold the same five entries as names. Entry 4, the bypass title, is 18 designed
    // pixels tall; the others are 20.
    for (size_t i = 0; i < m_titles.size(); ++i) {
        auto* label = new QLabel(titleColumn);
        label->setObjectName(QLatin1String(names[i]));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFixedHeight(px(i == 4 ? 18 : 20));
        titles->addWidget(label);
        m_titles[i] = label;
    }
    row->setTitles(titleColumn);
    for (int b = 0; b < out::BandCount; ++b) {
        auto* strip = new OutEQControls(m_context.image, *m_edits, b, row);
        strip->setEnvironment(m_environment.get());
        connect(strip, &OutEQControls::eqChanged, this, qOverload<int>(&EQForm::SLOT_UpdateEQData));
        connect(strip, &OutEQControls::clearLastBGCol, this, &EQForm::SLOT_ClearLastEQCtlBGCol);
        connect(strip, &OutEQControls::submit_DB_Changed, this, &EQForm::SLOT_CheckEQByPass);
        row->addStrip(strip);
        m_strips.append(strip);
    }
    // Each strip under its band on the curve: the band's frequency through the
    // curve's own axis, from the curve's corner to the row's.
    row->setCentreOf([this, row](int band) {
        // The offset carries a curve x into the row's coordinates. With the curve at page x 200
        // and the row at 6, the offset is 194, and it is added to the band's x on the curve's
        // axis.
        const int offset = m_curve->mapTo(this, QPoint()).x() - row->mapTo(this, QPoint()).x();
        // This uses the band's default frequency, not its current setting, so a strip keeps its
        // place when its band is retuned.
        return offset + m_curve->filter().curveX(ParameterImage::defaultBandFrequency(band));
    });
    connect(m_curve, &CCFStatic::plotAreaChanged, row, &BandStripRow::place);
    // The filter catches the curve's moves for eventFilter, which re-places the strips.
    m_curve->installEventFilter(this);
}

bool EQForm::eventFilter(QObject* watched, QEvent* event)
{
    // A move keeps the curve's size, so its plot does not say so itself.
    if (watched == m_curve && event->type() == QEvent::Move)
        m_bands->place();
    return Page::eventFilter(watched, event);
}

void EQForm::retranslate()
{
    m_graphic->setText(tr("图示均衡"));
    m_parametric->setText(tr("参量均衡"));
    m_reset->setText(tr("重置均衡"));
    m_link->setText(tr("联调"));
    m_resetMap->setText(tr("重置"));
    const QStringList titles = {tr("波段"), tr("频率"), tr("Q值"), tr("增益"), tr("直通")};
    for (size_t i = 0; i < m_titles.size(); ++i)
        m_titles[i]->setText(titles[int(i)]);
    m_link->setAccessibleName(ControlNames::leftRightLink());
    m_lock->setAccessibleName(ControlNames::lockOutputs());
    m_resetMap->setAccessibleName(ControlNames::resetOutputs());
    m_bypass->setAccessibleName(ControlNames::bypassAllEq());
    m_curve->setAccessibleName(ControlNames::eqCurve(channel()));
    // Japanese captions use 13 px text; all other languages use 10 px, on the bypass, reset and
    // room-EQ buttons.
    const int textSize = Language::instance().code() == Language::Japanese ? 13 : 10;
    for (PictureButton* b : {m_bypass, m_reset, static_cast<PictureButton*>(m_roomEq)})
        b->setTextPixelSize(textSize);
    // The bypass and lock captions depend on state as well as language, so they are rebuilt here
    // rather than set once.
    SLOT_CheckEQByPass();
    showLinkAndLock();
}

void EQForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    Page::changeEvent(event);
}

void EQForm::resizeEvent(QResizeEvent* event)
{
    Page::resizeEvent(event);
    placeCurve();
}

void EQForm::placeCurve()
{
    // The curve's channel drawing takes up its whole area and shows the current channel.
    m_curve->setChannelGeometry(0, 0, m_curve->width(), m_curve->height(), channel());
}

int EQForm::channel() const
{
    return m_context.selection.currentChannel();
}

bool EQForm::locked() const
{
    return m_context.dataLock.isLocked();
}

QList<NumSpin*> EQForm::focusBoxes() const
{
    QList<NumSpin*> boxes;
    // Only visible, enabled boxes are listed. The order is band by band, with frequency, Q and
    // gain, followed by each panel's boxes in findChildren order.
    const auto add = [this, &boxes](NumSpin* box) {
        if (box->isVisibleTo(this) && box->isEnabled())
            boxes.append(box);
    };
    for (OutEQControls* strip : m_strips)
        for (NumSpin* box : {strip->frequencyBox(), strip->bandwidthBox(), strip->gainBox()})
            add(box);
    for (QWidget* panel : std::initializer_list<QWidget*>{m_highPass, m_lowPass, m_gainPhase})
        for (NumSpin* box : panel->findChildren<NumSpin*>())
            add(box);
    return boxes;
}

int EQForm::rightStep(int index) const
{
    // In parametric mode the first 3 × BandCount entries of focusBoxes are band boxes in threes. A
    // step of 3 then reaches the same box of the next band, for example index 4 to 7. Past those
    // entries, or in graphic mode, the step is 1. This holds only while every strip's three boxes
    // are in the list.
    const bool parametric = !m_context.image.output(channel()).graphicEq();
    const int bandBoxes = parametric ? 3 * out::BandCount : 0;
    return index < bandBoxes ? 3 : 1;
}

void EQForm::markRows()
{
    const int current = channel();
    for (CH_OutRoute* row : m_routes) {
        // Each row is marked linked or not relative to the current channel, using the image's link
        // table, and then redraws its link state.
        row->setLinkedToCurrent(m_context.image.links().linked(current, row->channel()));
        row->setSelected(row->channel() == current);
        row->SLOT_Link_Changed();
    }
}

void EQForm::showLinkAndLock()
{
    const OutputConfiguration& configuration = m_context.selection.configuration();
    m_link->setChecked(configuration.leftRightLinked());
    m_lock->setChecked(configuration.mapLocked());
    // The description repeats the caption, so the locked state is told to screen readers as well
    // as shown.
    m_lock->setText(configuration.mapLocked() ? tr("已锁定") : tr("锁定"));
    m_lock->setAccessibleDescription(m_lock->text());
    for (CH_OutRoute* row : m_routes)
        row->roleButton()->setEnabled(!configuration.mapLocked());
}

void EQForm::showChannel(int channel)
{
    markRows();
    // The previous band's number highlight is cleared before the new channel's strips are loaded.
    if (m_highlightedBand >= 0 && m_highlightedBand < m_strips.size())
        m_strips[m_highlightedBand]->setNumberHighlighted(false);
    SLOT_ClearLastEQCtlBGCol();
    m_curve->setChannel(channel);
    m_curve->setAccessibleName(ControlNames::eqCurve(channel));
    refreshFor(true);
}

void EQForm::refresh()
{
    refreshFor(false);
}

// With channelChange true, only the mode buttons, the curve mode, the strips and the bypass state
// are redone. With false, the rows, link and lock, crossover memory and panels are also redone,
// and the curve's channel is set last.
void EQForm::refreshFor(bool channelChange)
{
    const int c = channel();
    const bool graphic = m_context.image.output(c).graphicEq();
    m_graphic->setChecked(graphic);
    m_parametric->setChecked(!graphic);
    m_curve->setFrequencyFixed(graphic, false);
    if (!channelChange) {
        for (CH_OutRoute* row : m_routes)
            row->refresh();
        markRows();
        showLinkAndLock();
        // Records the crossover settings of every channel from the image before the panels reread
        // them.
        m_context.selection.crossoverMemory().rememberAll(m_context.image);
        // The panels follow a channel change and the data lock by themselves.
        m_highPass->refresh(false);
        m_lowPass->refresh(false);
        m_gainPhase->refresh();
    }
    reloadStrips();
    SLOT_CheckEQByPass();
    if (!channelChange)
        m_curve->setChannel(c);
}

void EQForm::reloadStrips()
{
    const int c = channel();
    const bool graphic = m_context.image.output(c).graphicEq();
    for (OutEQControls* strip : m_strips) {
        strip->setChannel(c);
        strip->reload(graphic, locked());
    }
}

void EQForm::SLOT_CheckEQByPass()
{
    // active means the working EQ is not flat. parked means the bypass memory is not flat, so
    // there is something to restore. If both are flat, a bypass press does nothing.
    const bool active = !m_edits->workingEqFlat(channel());
    const bool parked = !m_edits->bypassMemoryFlat(channel());
    m_bypass->setChecked(active);
    m_bypass->setText(active ? tr("直通均衡") : tr("恢复均衡"));
    // The name stays; what a press does now is told as the description.
    m_bypass->setAccessibleDescription(m_bypass->text());
    m_bypassAvailable = active || parked;
}

void EQForm::SLOT_UpdateEQData(int mEQ_Num, bool updateEQMap)
{
    if (mEQ_Num < 0)
        return;
    // Indices at or above BandCount are crossover handles. HPFForm::LowPassRow selects the
    // low-pass panel, and any other such index selects the high-pass panel.
    if (mEQ_Num >= out::BandCount) {
        // A crossover handle of the curve: its panel takes the keyboard, and
        // both panels keep what the drag left as the frequencies to come back to.
        (mEQ_Num == HPFForm::LowPassRow ? m_lowPass : m_highPass)->focusFrequency();
        m_highPass->refresh(true);
        m_lowPass->refresh(true);
        return;
    }
    m_highlightedStrip = mEQ_Num;
    SLOT_CheckEQByPass();
    // The edited band's shape is copied to the outputs linked to this channel before the curve or
    // the strip reloads it.
    m_edits->copyShapeToLinked(channel(), mEQ_Num);
    OutEQControls* strip = m_strips[mEQ_Num];
    // updateEQMap is true when a strip made the change, so the curve redraws that row. When it is
    // false the curve made the change, so the strip rereads and takes focus on its gain box.
    if (updateEQMap) {
        m_curve->reloadRow(mEQ_Num);
    } else {
        strip->reload(m_context.image.output(channel()).graphicEq(), locked());
        strip->focusGain();
    }
    if (m_highlightedBand >= 0 && m_highlightedBand < m_strips.size())
        m_strips[m_highlightedBand]->setNumberHighlighted(false);
    strip->setNumberHighlighted(true);
    m_highlightedBand = mEQ_Num;
    // The band last edited is kept in page state.
    m_context.image.pageState().currentBand = mEQ_Num;
}

void EQForm::SLOT_UpdateEQData(int mEQ_Num)
{
    SLOT_UpdateEQData(mEQ_Num, true);
}

void EQForm::SLOT_Update_EQMap(int mEQ_Num)
{
    m_curve->reloadRow(mEQ_Num);
}

void EQForm::SLOT_Update_EQMap()
{
    const PageState& state = m_context.image.pageState();
    for (int c = 0; c < layout::OutputCount; ++c)
        m_curve->setChannelLineShown(c, state.channelLines[size_t(c)]);
    m_curve->update();
}

void EQForm::SLOT_ClearLastEQCtlBGCol()
{
    if (m_highlightedStrip >= 0 && m_highlightedStrip < m_strips.size())
        m_strips[m_highlightedStrip]->ClearBGCol();
}

void EQForm::SLOT_UpdateLink_CHGain(int mRouteID)
{
    if (mRouteID >= 0 && mRouteID < m_routes.size())
        m_routes[mRouteID]->refresh();
}

void EQForm::switchMode(bool graphic)
{
    const int c = channel();
    // Choosing the mode already in use does nothing and asks nothing.
    if (m_context.image.output(c).graphicEq() == graphic)
        return;
    const QString question = graphic ? tr("确定参量均衡转为图示均衡？\n（所有设置将会丢失）")
                                     : tr("确定图示均衡转为参量均衡？\n（所有设置将会丢失）");
    if (!yes(question, this)) {
        // On a no, the radio buttons go back to the image's mode: the clicked one is unchecked and
        // the other is checked again.
        m_graphic->setChecked(!graphic);
        m_parametric->setChecked(graphic);
        return;
    }
    // After the conversion, the curve, the strips and the bypass state are all redone from the
    // image for the new mode.
    m_edits->setGraphicMode(c, graphic);
    m_curve->setFrequencyFixed(graphic, true);
    reloadStrips();
    SLOT_CheckEQByPass();
    m_curve->setChannel(c);
}

void EQForm::on_QRB_GEQ_clicked()
{
    switchMode(true);
}

void EQForm::on_QRB_PEQ_clicked()
{
    switchMode(false);
}

void EQForm::on_QBtn_EQ_Bypass_clicked()
{
    // The click toggled the button: it was selected (EQ active) when it is now unchecked.
    const bool wasActive = !m_bypass->isChecked();
    m_bypass->setChecked(wasActive);
    // With neither an active nor a parked EQ there is nothing to bypass or restore, so no question
    // is asked.
    if (!m_bypassAvailable)
        return;
    if (!yes(wasActive ? tr("确定直通所有均衡?") : tr("确定恢复所有均衡?"), this))
        return;
    // Mirroring is held off before the rewrite, so status replies arriving during that time cannot
    // bring back the old EQ.
    m_context.window.holdOffMirroring(EqRewriteHoldOffMs);
    // bypassAll(true) parks an active EQ; bypassAll(false) restores the parked one.
    m_curve->bypassAll(wasActive);
    reloadStrips();
    m_curve->setChannel(channel());
    SLOT_CheckEQByPass();
}

void EQForm::on_QBtn_EQ_Reset_clicked()
{
    if (!yes(tr("确定重置所有均衡？"), this))
        return;
    m_context.window.holdOffMirroring(EqRewriteHoldOffMs);
    m_curve->restoreDefaultEq();
    SLOT_CheckEQByPass();
    m_curve->setChannel(channel());
    reloadStrips();
}

void EQForm::on_QBtn_RL_Link_clicked()
{
    OutputConfiguration& configuration = m_context.selection.configuration();
    const auto done = [this] {
        showLinkAndLock();
        markRows();
    };
    // When the outputs are already linked, a press unlinks them by resetting the EQ page through
    // the selection.
    if (configuration.leftRightLinked()) {
        m_context.selection.resetEqPage();
        done();
        return;
    }
    // With no left/right pair to link, a notice is shown that closes after msgbox::CloseAfterMs.
    if (!configuration.linkable()) {
        QMsgBox::ask(msgbox::Tip, msgbox::Notice, tr("没有左右通道可以联调"), msgbox::CloseAfterMs, this);
        done();
        return;
    }
    const auto direction = Msg_LinkCH_Dlg::ask(this);
    // An empty result means the direction dialog was cancelled, and nothing is linked.
    if (!direction) {
        done();
        return;
    }
    configuration.applyLeftRightLink(*direction);
    refresh();
    done();
}

void EQForm::on_QBtn_CHLock_clicked()
{
    OutputConfiguration& configuration = m_context.selection.configuration();
    // The configuration chooses one of three requests; the button's state is then shown again in
    // every case.
    switch (configuration.lockRequest()) {
    case OutputConfiguration::LockRequest::AskUnlock:
        if (QMsgBox::ask(msgbox::Tip, msgbox::CancelOk, tr("确定解锁输出配置?"), 0, this) == QMsgBox::Next) {
            // Unlocking happens through resetEqPage, not setMapLocked(false), and every row then
            // rereads.
            m_context.selection.resetEqPage();
            for (CH_OutRoute* row : m_routes)
                row->refresh();
        }
        break;
    case OutputConfiguration::LockRequest::AskLock:
        if (QMsgBox::ask(msgbox::Tip, msgbox::CancelOk, tr("确定锁定输出配置?"), 0, this) == QMsgBox::Next)
            configuration.setMapLocked(true);
        break;
    case OutputConfiguration::LockRequest::AllEmpty:
        // This notice closes by itself after 2000 ms, and nothing is locked.
        QMsgBox::ask(msgbox::Tip, msgbox::Notice, tr("所有输出配置为空，输出配置不能锁定。"), 2000, this);
        break;
    }
    showLinkAndLock();
}

void EQForm::on_QB_Reset_map_clicked()
{
    const int answer = QMsgBox::ask(msgbox::Tip, msgbox::ClearCancelConfirm,
                                    tr("重置系统后会改变功放输出模式，请确认重置系统后的高音扬声器通道与当前"
                                       "系统一致后，增大音量进行聆听，以免烧毁喇叭。"),
                                    0, this);
    // Layout 5 puts "Clear" on the cancel button and "Cancel" on the skip button.
    const OutputConfiguration::MapReset choice =
        answer == QMsgBox::Cancel ? OutputConfiguration::MapReset::Clear
        : answer == QMsgBox::Next ? OutputConfiguration::MapReset::Confirm
                                  : OutputConfiguration::MapReset::Cancel;
    const OutputConfiguration::MapResetResult result =
        m_context.selection.configuration().resetOutputMap(choice);
    // If the reset was not applied, no page is refreshed and no signal is sent.
    if (!result.applied)
        return;
    // Mirroring is held off only when the reset lowered the master gain. The same flag, negated,
    // is passed to refreshPages.
    if (result.masterGainLowered)
        m_context.window.holdOffMirroring(EqRewriteHoldOffMs);
    m_context.selection.resetEqPage();
    m_context.window.refreshPages(!result.masterGainLowered);
    // Pictures of the outputs elsewhere are redrawn for the new map.
    emit channelPicturesChanged();
}

} // namespace vqd
