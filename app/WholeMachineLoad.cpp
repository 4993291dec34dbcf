/*
 * Routes a whole-machine load through a confirmation, then either runs it at once or parks it in
 * m_waiting until the link reports all slots read. allSlotsRead sets m_slotsHeld, and any
 * connection change or factory reset clears it. A parked load runs through the edit history when
 * the read completes, or is dropped with a warning if the link goes down first.
 */
#include "WholeMachineLoad.h"

#include "EditHistory.h"
#include "ImageLayout.h"
#include "Language.h"
#include "LinkController.h"
#include "MessageKinds.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "PresetNames.h"
#include "QMsgBox.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace vqd {

WholeMachineLoad::WholeMachineLoad(ParameterImage& image, PendingOperations& pending, LinkController& link,
                                   EditHistory& history, QWidget* window)
    : QObject(window), m_image(image), m_pending(pending), m_link(link), m_history(history), m_window(window)
{
    connect(&m_link, &LinkController::allSlotsRead, this, &WholeMachineLoad::slotsRead);
    connect(&m_link, &LinkController::connectedChanged, this, &WholeMachineLoad::connectedChanged);
    // The factory settings empty the slots; connecting again reads their names only.
    connect(&m_link, &LinkController::factoryResetDone, this, [this] { m_slotsHeld = false; });
}

QString WholeMachineLoad::replacedText(const ParameterImage& image, int language)
{
    QStringList lines{tr("这会替换处理器中的："),
                      tr("当前音效：%1").arg(PresetNames::currentProgram(image.groupName(0), language))};
    bool anyStored = false;
    for (int slot = 1; slot <= layout::SlotCount; ++slot) {
        const QString name = image.groupName(slot);
        if (name.isEmpty())
            continue;
        anyStored = true;
        lines << tr("预置%1：%2").arg(slot).arg(PresetNames::display(name, language));
    }
    if (!anyStored)
        lines << tr("（处理器中没有已存储的预置）");
    lines << QString() << tr("替换之前会自动保存整机快照（包括预置），可以撤销，也可以在“调音快照…”中恢复。");
    return lines.join(QLatin1Char('\n'));
}

bool WholeMachineLoad::replace(const QString& question, std::function<bool()> load)
{
    // One at a time: the one waiting for its slots goes on.
    if (m_waiting)
        return false;
    if (!question.isEmpty()) {
        const QString text = question + QStringLiteral("\n\n") + replacedText(m_image, Language::instance().code());
        // Any answer but Next cancels before any state changes.
        if (QMsgBox::ask(msgbox::Tip, msgbox::CancelOk, text, 0, m_window) != QMsgBox::Next)
            return false;
    }
    // Without a link the load is called directly, not through run(), so the edit history does not
    // record it.
    if (!m_link.isConnected())
        return load();
    if (m_slotsHeld)
        return run(load);
    // readAllSlots asks the link to read the slots; returning true here means the load was
    // accepted, not that it has run.
    m_waiting = std::move(load);
    m_pending.readAllSlots = true;
    return true;
}

bool WholeMachineLoad::run(const std::function<bool()>& load)
{
    return m_history.recordWholeMachineLoad(load);
}

void WholeMachineLoad::slotsRead()
{
    m_slotsHeld = true;
    // std::exchange clears m_waiting before the load runs, so a later allSlotsRead cannot run it a
    // second time.
    if (auto load = std::exchange(m_waiting, nullptr))
        run(load);
}

void WholeMachineLoad::connectedChanged(bool connected)
{
    // Any change, connect or disconnect, drops the held slots, because a fresh connection reads
    // only their names.
    m_slotsHeld = false;
    if (connected || !m_waiting)
        return;
    m_waiting = nullptr;
    // The link's own word on the loss is queued after this signal: this one
    // goes after it, so that it is the last and stays until read.
    const QPointer<QWidget> window(m_window);
    QTimer::singleShot(0, this, [this, window] {
        QTimer::singleShot(0, this, [window] {
            QMsgBox::ask(msgbox::Warning, msgbox::Ok,
                         tr("读取处理器中的预置时USB连接断开了：没有加载任何内容，处理器保持原样。"), 0, window);
        });
    });
}

} // namespace vqd
