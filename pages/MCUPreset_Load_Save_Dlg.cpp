/*
 * Implements the Home page's preset panel: six checkable slot buttons in one row, a recall/store
 * switch, and a combo box of three factory system presets whose picture the panel paints itself. A
 * slot click recalls or stores, as the switch says; a right click or Delete asks before deleting.
 * Each action writes name fields, and on a connected store also program blocks, into the shared
 * ParameterImage under an ImageLock. It then raises a flag in the pending operations. For
 * StartGuardMs after construction or retranslation, changes of the box are ignored.
 */
#include "MCUPreset_Load_Save_Dlg.h"

#include "ComBoxBtn.h"
#include "ControlNames.h"
#include "ImageLock.h"
#include "Language.h"
#include "LinkView.h"
#include "MainWindowRef.h"
#include "MessageKinds.h"
#include "OutputSelection.h"
#include "PageContext.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "PictureButton.h"
#include "PopupLineEdit.h"
#include "PresetNames.h"
#include "QMsgBox.h"
#include "SaveDlg.h"
#include "ScaleFactor.h"
#include "SwitchButton.h"
#include "SystemPresetLoader.h"
#include "Theme.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <cstring>

namespace vqd {

namespace {
using Copy = ParameterImage::Copy;

// Turns designed geometry at scale 1 into pixels at the current scale.
void place(QWidget* w, int x, int y, int width, int height)
{
    w->setGeometry(ScaleFactor::px(x), ScaleFactor::px(y), ScaleFactor::px(width), ScaleFactor::px(height));
}

// Designed geometry (panel coordinates, scale 1).
constexpr int BoxX = 20, BoxY = 50, BoxWidth = 170, BoxHeight = 30;
// Slot n (1..6) starts at SlotX + SlotStep*(n-1): slot 1 at 236 and slot 6 at 236 + 164*5 = 1056,
// leaving a gap of 164 - 150 = 14 between buttons.
constexpr int SlotX = 236, SlotY = 44, SlotWidth = 150, SlotHeight = 72, SlotStep = 164;
} // namespace

MCUPreset_Load_Save_Dlg::MCUPreset_Load_Save_Dlg(PageContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("widget_PG"));
    setMinimumHeight(ScaleFactor::px(150));
    // The width reaches past the last slot by a margin of 20: 236 + 164*5 + 150 + 20 = 1226 at
    // scale 1.
    setMinimumWidth(ScaleFactor::px(SlotX + SlotStep * (SlotCount - 1) + SlotWidth + 20));

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("main_Title_Label"));
    place(m_title, 20, 10, 400, 24);

    // The box is drawn by the panel from its pictures, so it stays crisp at any scale.
    m_systemBox = new ComBoxBtn(this);
    m_systemBox->setObjectName(QStringLiteral("QCom_Sys_PG"));
    place(m_systemBox, BoxX, BoxY, BoxWidth, BoxHeight);
    // The filter follows Enter and Leave on the box, so paintEvent can switch the box picture on
    // hover.
    m_systemBox->installEventFilter(this);
    // Three empty items go in first so that retranslate() can name them by index 0..2.
    m_systemBox->addItems({QString(), QString(), QString()});

    m_switch = new SwitchButton(this);
    m_switch->setObjectName(QStringLiteral("widget_call_save"));
    m_switch->setStyle(SwitchButton::RecallStore);
    // The 138-wide switch is centred under the 170-wide box: 20 + (170 - 138) / 2 = 36.
    place(m_switch, BoxX + (BoxWidth - 138) / 2, 96, 138, 30);
    connect(m_switch, &SwitchButton::changeType, this, &MCUPreset_Load_Save_Dlg::Slot_ChangedType);

    for (int slot = 1; slot <= SlotCount; ++slot) {
        auto* b = new PictureButton(this);
        b->setObjectName(QStringLiteral("QB_UserID%1").arg(slot));
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        const QString normal = QStringLiteral("MCUPreset/Normal_nav");
        const QString focus = QStringLiteral("MCUPreset/Focus_nav");
        b->setPictures(normal, focus, focus, focus);
        b->setTextColors(QColor(QStringLiteral("#cbd3db")), QColor(QStringLiteral("#3da6ff")));
        b->setTextPixelSize(14);
        place(b, SlotX + SlotStep * (slot - 1), SlotY, SlotWidth, SlotHeight);
        connect(b, &QPushButton::clicked, this, &MCUPreset_Load_Save_Dlg::OnClickPresetBtn);
        // Delete on a slot with the focus is the keyboard's right click.
        b->installEventFilter(this);
        // A button's index in m_slotButtons is its slot minus one; the click, mouse and key
        // handlers get the slot number back from that index.
        m_slotButtons.append(b);
    }

    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("label_del_PGTies"));
    place(m_hint, SlotX, SlotY + SlotHeight + 12, 700, 20);

    m_loader = new SystemPresetLoader(context.image, context.pending, context.window, this, this);
    connect(m_loader, &SystemPresetLoader::updateEffName, this,
            [this] { m_context.window.refreshPresetName(); });

    m_guardTimer.setSingleShot(true);
    m_guardTimer.setInterval(StartGuardMs);
    // When the single-shot timer fires, the guard drops and later box changes count as the user's.
    connect(&m_guardTimer, &ClockTimer::timeout, this, [this] { m_guard = false; });

    connect(m_systemBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MCUPreset_Load_Save_Dlg::Slot_Sys_Preset_Changed);
    connect(&context.link, &LinkView::connectedChanged, this, &MCUPreset_Load_Save_Dlg::refresh);
    connect(&Language::instance(), &Language::LanguageChaned, this, &MCUPreset_Load_Save_Dlg::retranslate);

    retranslate();
}

MCUPreset_Load_Save_Dlg::~MCUPreset_Load_Save_Dlg() = default;

void MCUPreset_Load_Save_Dlg::setClock(Clock& clock)
{
    // A guard that is running is started again, for a full interval, on the new clock.
    const bool running = m_guardTimer.isActive();
    m_guardTimer.setClock(clock);
    if (running)
        m_guardTimer.start();
}

void MCUPreset_Load_Save_Dlg::startGuard()
{
    m_guard = true;
    m_guardTimer.start();
}

void MCUPreset_Load_Save_Dlg::retranslate()
{
    // The guard starts before the box is relabelled, so an index change it reports meanwhile is
    // ignored; the signal blocker below also silences the renaming itself.
    startGuard();
    m_title->setText(tr("预置音效"));
    m_hint->setText(tr("*鼠标右键可删除预置音效。"));
    const QStringList items = {tr("自定义系统"), tr("两分频系统"), tr("三分频系统")};
    {
        const QSignalBlocker blocker(m_systemBox);
        for (int i = 0; i < items.size(); ++i)
            m_systemBox->setItemText(i, items.at(i));
    }
    m_switch->update();
    m_systemBox->setAccessibleName(ControlNames::systemPreset());
    // The field takes the focus for the box: without a name of its own it is read out as its text.
    m_systemBox->popupEdit()->setAccessibleName(ControlNames::chosenEntry(ControlNames::systemPreset()));
    m_switch->setAccessibleName(ControlNames::recallOrStore());
    for (int slot = 1; slot <= SlotCount; ++slot)
        slotButton(slot)->setAccessibleName(ControlNames::presetSlot(slot));
    refresh();
}

QString MCUPreset_Load_Save_Dlg::slotText(const QString& storedName, int slot, int language)
{
    // An empty stored name means an empty slot: slot 3 then reads as 预置3.
    if (storedName.isEmpty())
        return tr("预置") + QString::number(slot);
    return PresetNames::display(storedName, language, true);
}

void MCUPreset_Load_Save_Dlg::refresh()
{
    // Offline, every slot shows its default text and the marks are left as they are; the image's
    // names and current preset are not read.
    if (!m_context.link.isConnected()) {
        for (int slot = 1; slot <= SlotCount; ++slot)
            showSlotText(slot, slotText(QString(), slot, Language::instance().code()));
        return;
    }
    for (int slot = 1; slot <= SlotCount; ++slot)
        showSlotText(slot, slotText(m_context.image.groupName(slot), slot, Language::instance().code()));
    markSlot(m_context.image.system().currentPreset());
}

void MCUPreset_Load_Save_Dlg::showSlotText(int slot, const QString& text)
{
    // The slot keeps its name; what it holds is told as the description.
    slotButton(slot)->setText(text);
    slotButton(slot)->setAccessibleDescription(text);
}

void MCUPreset_Load_Save_Dlg::markSlot(int slot)
{
    for (int n = 1; n <= SlotCount; ++n)
        slotButton(n)->setChecked(n == slot);
}

void MCUPreset_Load_Save_Dlg::Slot_ChangedType(int type)
{
    m_storeMode = type == 1;
}

void MCUPreset_Load_Save_Dlg::tellNotConnected()
{
    QMsgBox::ask(msgbox::Tip, msgbox::Notice, tr("未连接设备"), msgbox::CloseAfterMs, window());
}

void MCUPreset_Load_Save_Dlg::showPresetMessage(const PresetNotice& notice)
{
    QMsgBox::ask(notice.type, notice.buttonLayout, notice.text, notice.closeAfterMs, window(), notice.detail);
}

void MCUPreset_Load_Save_Dlg::OnClickPresetBtn()
{
    auto* button = qobject_cast<PictureButton*>(sender());
    // indexOf gives -1 for a sender that is not a slot button, which makes slot 0 and ignores the
    // click.
    const int slot = m_slotButtons.indexOf(button) + 1;
    if (slot < 1)
        return;
    if (!m_context.link.isConnected()) {
        // The click toggled the button; the slot is no more chosen than before.
        button->setChecked(!button->isChecked());
        tellNotConnected();
        return;
    }
    if (m_storeMode)
        store(slot);
    else
        recall(slot);
}

void MCUPreset_Load_Save_Dlg::copyName(int fromGroup, int toGroup)
{
    // Copies only the name field from one group to another; recall and store keep group 0's name
    // equal to that of the current slot.
    const ImageLock lock(m_context.image);
    std::memcpy(m_context.image.groupBytes(lock, toGroup), m_context.image.groupBytes(lock, fromGroup),
                layout::NameFieldSize);
}

void MCUPreset_Load_Save_Dlg::recall(int slot)
{
    // Held first: the relay must not send records while the image is half prepared.
    m_context.pending.presetTransferHold = true;
    copyName(slot, 0);
    // slotSelected is emitted before slotLoad is raised, so the window knows the slot before the
    // batch starts. The map lock is released, and the slot is marked at once, without waiting for
    // the batch.
    emit slotSelected(slot);
    m_context.image.system().setCurrentPreset(slot);
    m_context.selection.configuration().setMapLocked(false);
    m_context.pending.slotLoad = true;
    markSlot(slot);
}

void MCUPreset_Load_Save_Dlg::store(int slot)
{
    const int current = m_context.image.system().currentPreset();
    // The click toggled the button. It ends checked only if its slot is the current preset, so a
    // cancelled dialog leaves the marks as they were.
    slotButton(slot)->setChecked(slot == current);
    SaveDlg dialog(m_context.image, slot, window());
    if (dialog.exec() != QDialog::Accepted)
        return;

    // Offline, only the names change: there is no hold, no copy of the program and no slotSave
    // flag.
    const bool connected = m_context.link.isConnected();
    if (connected)
        m_context.pending.presetTransferHold = true;
    ParameterImage& image = m_context.image;
    {
        const ImageLock lock(image);
        const QByteArray field = dialog.nameField();
        std::memcpy(image.groupBytes(lock, 0), field.constData(), layout::NameFieldSize);
        std::memcpy(image.groupBytes(lock, slot), field.constData(), layout::NameFieldSize);
    }
    emit slotSelected(slot);
    image.system().setCurrentPreset(slot);
    if (connected) {
        // What the processor holds, not unsent edits: the slot gets what was last exchanged.
        const ImageLock lock(image);
        std::memcpy(image.musicBytes(lock, Copy::Working, slot), image.musicBytes(lock, Copy::Shadow, 0),
                    layout::MusicBlockSize);
        // Each of the layout::OutputCount output blocks goes from shadow copy 0 into the slot's
        // working copy, just like the music block above.
        for (int channel = 0; channel < layout::OutputCount; ++channel)
            std::memcpy(image.outputBytes(lock, channel, Copy::Working, slot),
                        image.outputBytes(lock, channel, Copy::Shadow, 0), layout::OutputBlockSize);
        m_context.pending.slotSave = true;
    }
    // The button shows the new name at once, and the window's preset name is refreshed as well.
    showSlotText(slot, slotText(dialog.name(), slot, Language::instance().code()));
    markSlot(slot);
    m_context.window.refreshPresetName();
}

void MCUPreset_Load_Save_Dlg::askDelete(int slot)
{
    const QString question = tr("确定删除预置") + QString::number(slot) + tr("？");
    if (QMsgBox::ask(msgbox::Tip, msgbox::CancelOk, question, 0, window()) != QMsgBox::Next)
        return;
    // The connection is checked only after the question, so offline the user first confirms and is
    // then told that there is no device.
    if (!m_context.link.isConnected()) {
        tellNotConnected();
        return;
    }
    ParameterImage& image = m_context.image;
    const bool current = image.system().currentPreset() == slot;
    {
        const ImageLock lock(image);
        // Only the name field is cleared, to zeros. If the slot is the current preset, group 0's
        // name is cleared too, and the current preset becomes 0, which unmarks every slot.
        std::memset(image.groupBytes(lock, slot), 0, layout::NameFieldSize);
        if (current)
            std::memset(image.groupBytes(lock, 0), 0, layout::NameFieldSize);
    }
    if (current)
        image.system().setCurrentPreset(0);
    // Raised once the image is ready: the batch reads the names it sends from it.
    m_context.pending.slotToDelete = slot;
    showSlotText(slot, slotText(QString(), slot, Language::instance().code()));
    if (current) {
        markSlot(0);
        m_context.window.refreshPresetName();
    }
}

void MCUPreset_Load_Save_Dlg::Slot_Sys_Preset_Changed(int m_type)
{
    // The box reports -1 when it has no current item; such a change, and any change during the
    // guard, loads nothing.
    if (m_guard || m_type < 0)
        return;
    const QString warning = tr("当前切换会改变功放输出模式，请确认重置的高音扬声器通道与当前系统一致后，增大"
                               "音量进行聆听，以免烧毁喇叭。");
    // The window asks, with the slots the preset replaces listed under the warning.
    m_loader->loadSystemPreset(m_type, warning);
}

void MCUPreset_Load_Save_Dlg::mousePressEvent(QMouseEvent* event)
{
    // A slot button leaves right presses to the panel; the press has given it the focus.
    if (event->button() == Qt::RightButton) {
        // childAt finds the slot button under the pointer; failing that, the slot button that has
        // the focus is used.
        int slot = m_slotButtons.indexOf(qobject_cast<PictureButton*>(childAt(event->pos()))) + 1;
        if (slot < 1)
            slot = m_slotButtons.indexOf(qobject_cast<PictureButton*>(focusWidget())) + 1;
        if (slot >= 1) {
            askDelete(slot);
            return;
        }
    }
    // Other presses, and right presses that find no slot, go on to QWidget.
    QWidget::mousePressEvent(event);
}

bool MCUPreset_Load_Save_Dlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        const int slot = m_slotButtons.indexOf(qobject_cast<PictureButton*>(watched)) + 1;
        if (slot >= 1) {
            askDelete(slot);
            // The key is consumed here, so the button never sees this Delete.
            return true;
        }
    }
    if (watched == m_systemBox && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        m_boxHover = event->type() == QEvent::Enter;
        // Only the box's area is repainted, using the hover picture or the normal one.
        update(m_systemBox->geometry());
    }
    return QWidget::eventFilter(watched, event);
}

void MCUPreset_Load_Save_Dlg::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#171d24")));
    const qreal radius = 10 * ScaleFactor::value();
    painter.drawRoundedRect(rect(), radius, radius);
    const QPixmap box = Theme::pixmap(m_boxHover ? QStringLiteral("MCUPreset/SysPG_Focus")
                                                 : QStringLiteral("MCUPreset/SysPG_Normal"));
    // If the picture is missing, only the rounded panel background is drawn.
    if (!box.isNull())
        painter.drawPixmap(m_systemBox->geometry(), box);
}

} // namespace vqd
