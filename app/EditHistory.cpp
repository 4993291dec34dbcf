#include "EditHistory.h"

#include "ControlNames.h"
#include "DataLock.h"
#include "ImageLayout.h"
#include "Language.h"
#include "LinkController.h"
#include "MainWindowRef.h"
#include "MessageKinds.h"
#include "MixerInputs.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "QMsgBox.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace vqd {

namespace {
// As after the user's own edit of a mirrored value: a status reply older than
// the undo must not take it back before the link has sent it.
constexpr int MirroringHoldOffMs = 800;
// As after a whole-machine file, which rewrites the system record.
constexpr int WholeMachineHoldOffMs = 3000;
// A changed byte of the tuning in the words of the control that sets it, so
// that a step reads as the edit the user remembers.
QString systemSetting(int offset)
{
    namespace names = ControlNames;
    if (offset >= sys::Roles && offset < sys::Roles + layout::OutputCount)
        return names::channelRole(offset - sys::Roles);
    switch (offset) {
    case sys::MainSource:
        return EditHistory::tr("主音源");
    case sys::MixSource:
        return EditHistory::tr("辅助音源");
    case sys::MasterGain:
    case sys::MasterGain + 1:
        return names::masterVolume();
    case sys::MasterOn:
        return names::masterMute();
    case sys::MainAttenuation:
        return names::mainAttenuation();
    case sys::AmpSwitch:
        return EditHistory::tr("内置功放");
    case sys::NoiseGate:
        return EditHistory::tr("噪声门限");
    case sys::PowerOffDelay:
        return EditHistory::tr("关机延时");
    case sys::MixerInputMode:
        return names::mixerInputMode();
    default:
        return EditHistory::tr("系统设置");
    }
}

QString outputSetting(int c, int offset)
{
    namespace names = ControlNames;
    if (offset < out::BandCount * layout::RecordSize) {
        const int band = offset / layout::RecordSize;
        switch ((offset % layout::RecordSize) / 2 * 2) {
        case out::BandFrequency:
            return names::bandFrequency(c, band);
        case out::BandGain:
            return names::bandGain(c, band);
        case out::BandWidth:
            return names::bandQ(c, band);
        default:
            break;
        }
    } else if (offset >= out::MixerLevels && offset < out::MixerLevels + out::MixerSourceCount) {
        return names::mixerLevel(mixerInputName(offset - out::MixerLevels), c);
    }
    switch (offset) {
    case out::ChannelOn:
        return names::channelMute(c);
    case out::Polarity:
        return names::channelPolarity(c);
    case out::ChannelGain:
    case out::ChannelGain + 1:
        return names::channelGain(c);
    case out::Delay:
    case out::Delay + 1:
        return names::delay(c);
    case out::EqMode:
        return EditHistory::tr("%1 均衡模式").arg(names::channel(c));
    case out::HighPassFrequency:
    case out::HighPassFrequency + 1:
    case out::LowPassFrequency:
    case out::LowPassFrequency + 1:
        return names::filterFrequency(c, offset >= out::LowPassFrequency);
    case out::HighPassType:
    case out::LowPassType:
        return names::filterType(c, offset == out::LowPassType);
    case out::HighPassSlope:
    case out::LowPassSlope:
        return names::filterSlope(c, offset == out::LowPassSlope);
    case out::PhaseAngle:
        return names::channelPhase(c);
    default:
        return EditHistory::tr("%1 其他设置").arg(names::channel(c));
    }
}

// The first setting a step changes, and how many others it changes besides.
QString describeStep(const std::vector<int>& changedBytes)
{
    QStringList settings;
    for (const int at : changedBytes) {
        const int inOutputs = at - TuningHistory::OutputsAt;
        const QString setting = inOutputs < 0 ? systemSetting(at)
                                              : outputSetting(inOutputs / layout::OutputBlockSize,
                                                              inOutputs % layout::OutputBlockSize);
        if (!settings.contains(setting))
            settings.append(setting);
    }
    if (settings.size() <= 1)
        return settings.value(0);
    return QStringLiteral("%1 (+%2)").arg(settings.first()).arg(settings.size() - 1);
}

} // namespace

EditHistory::EditHistory(ParameterImage& image, PendingOperations& pending, LinkController& link,
                         DataLock& dataLock, MainWindowRef& window, QWidget* windowWidget)
    : QObject(windowWidget), m_history(image), m_image(image), m_pending(pending), m_link(link),
      m_dataLock(dataLock), m_window(window), m_windowWidget(windowWidget), m_undo(new QAction(this)),
      m_redo(new QAction(this))
{
    m_undo->setObjectName(QStringLiteral("Act_Undo"));
    m_undo->setShortcut(QKeySequence::Undo);
    m_redo->setObjectName(QStringLiteral("Act_Redo"));
    m_redo->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    for (QAction* action : {m_undo, m_redo})
        action->setShortcutContext(Qt::WindowShortcut);
    connect(m_undo, &QAction::triggered, this, &EditHistory::undo);
    connect(m_redo, &QAction::triggered, this, &EditHistory::redo);

    // An edit that no input has closed yet (a value typed and taken with
    // Enter just before the cable was pulled) is a step before the reads of
    // the next connection replace the image.
    connect(&link, &LinkController::connectedChanged, this, &EditHistory::record);
    connect(&link, &LinkController::allDataRead, this, [this] { markBoundary(Boundary::ReadFromProcessor); });
    connect(&link, &LinkController::factoryResetDone, this,
            [this] { markBoundary(Boundary::ReadFromProcessor); });
    connect(&link, &LinkController::statusMirrored, this, [this](bool changed) {
        if (changed)
            m_history.rebaseSystemBytes(
                {sys::MainSource, sys::MixSource, sys::MasterGain, sys::MasterGain + 1, sys::MasterOn});
    });
    connect(&Language::instance(), &Language::LanguageChaned, this, &EditHistory::retranslate);
    retranslate();
}

void EditHistory::retranslate()
{
    updateActions();
}

bool EditHistory::eventFilter(QObject* watched, QEvent* event)
{
    // A number box keeps its text's own undo for Ctrl+Z; after a value was
    // typed and taken, the user means the tuning's. The override is turned
    // down here, so the window's shortcut runs.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool ctrlY = key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier;
        if ((key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) || ctrlY) && widget &&
            (qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget->parent()))) {
            record();
            return true;
        }
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
        record();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void EditHistory::markBoundary(Boundary boundary)
{
    m_history.markReplaced();
    m_boundary = boundary;
    updateActions();
}

void EditHistory::record()
{
    m_history.record();
    // The actions follow the history, whoever moved it.
    updateActions();
}

bool EditHistory::recordWholeMachineLoad(const std::function<bool()>& load)
{
    m_history.record();
    const QByteArray before = m_history.captureMachine();
    const bool loaded = load();
    if (loaded)
        m_history.recordWholeMachine(before);
    updateActions();
    return loaded;
}

bool EditHistory::refuseWhileLocked()
{
    if (!m_dataLock.isLocked())
        return false;
    QMsgBox::ask(msgbox::Tip, msgbox::Ok, tr("数据已加密，不能撤销或重做。"), 0, m_windowWidget);
    return true;
}

bool EditHistory::refuseWholeMachineOffline(bool whole)
{
    if (!whole || m_link.isConnected())
        return false;
    QMsgBox::ask(msgbox::Tip, msgbox::Ok,
                 tr("这一步会重写处理器中的整机数据（包括六个预置），请先连接设备。"), 0, m_windowWidget);
    return true;
}

// The whole-machine batch takes the system items and the current program from
// the shadow copy: what was put back is committed to it, as a file load does.
void EditHistory::sendWholeMachine()
{
    m_image.commitSystem();
    m_image.commitGroup0();
    m_pending.wholeMachineDownload = true;
    // The batch leaves the program's name out.
    m_pending.nameSend = true;
}

void EditHistory::undo()
{
    if (refuseWhileLocked())
        return;
    m_history.record();
    if (m_history.undoCrossesReplacement()) {
        QMsgBox::ask(msgbox::Tip, msgbox::Ok,
                     m_boundary == Boundary::SwitchedSides
                         ? tr("已切换A/B：切换之前的编辑属于另一组调音，已不能撤销。")
                         : tr("调音已从处理器重新读取，之前的编辑已不能撤销。"),
                     0, m_windowWidget);
        m_history.dropBeforeReplacement();
        updateActions();
        return;
    }
    const bool whole = m_history.undoIsWholeMachine();
    if (refuseWholeMachineOffline(whole))
        return;
    // Held before the image changes: no record of the half-written image may go out.
    if (whole)
        m_pending.presetTransferHold = true;
    if (m_history.undo()) {
        if (whole)
            sendWholeMachine();
        changed(whole ? WholeMachineHoldOffMs : MirroringHoldOffMs);
    }
    updateActions();
}

void EditHistory::redo()
{
    if (refuseWhileLocked())
        return;
    const bool whole = m_history.redoIsWholeMachine();
    if (refuseWholeMachineOffline(whole))
        return;
    if (whole)
        m_pending.presetTransferHold = true;
    const bool redone = m_history.redo();
    if (whole) {
        if (redone)
            sendWholeMachine();
        else
            m_pending.presetTransferHold = false;
    }
    if (redone)
        changed(whole ? WholeMachineHoldOffMs : MirroringHoldOffMs);
    updateActions();
}

void EditHistory::changed(int holdOffMs)
{
    m_window.holdOffMirroring(holdOffMs);
    m_window.refreshPages(false);
    m_window.refreshPresetName();
}

QString EditHistory::undoText() const
{
    // The next undo only says that the steps before the reads are gone.
    if (!m_history.canUndo() || m_history.undoCrossesReplacement())
        return tr("撤销");
    const QString step = m_history.undoIsWholeMachine() ? tr("整机载入（包括六个预置）")
                                                        : describeStep(m_history.undoChangedBytes());
    return tr("撤销：%1").arg(step);
}

QString EditHistory::redoText() const
{
    if (!m_history.canRedo())
        return tr("重做");
    const QString step = m_history.redoIsWholeMachine() ? tr("整机载入（包括六个预置）")
                                                        : describeStep(m_history.redoChangedBytes());
    return tr("重做：%1").arg(step);
}

void EditHistory::updateActions()
{
    m_undo->setEnabled(m_history.canUndo());
    m_redo->setEnabled(m_history.canRedo());
    m_undo->setText(undoText());
    m_undo->setToolTip(m_undo->text());
    m_redo->setText(redoText());
    m_redo->setToolTip(m_redo->text());
}

} // namespace vqd
