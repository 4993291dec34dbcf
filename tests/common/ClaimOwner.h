#pragma once

#include <QFile>
#include <QList>
#include <QString>

// A device claim's owner as the tool records it: "<pid> <start time>", where
// the start time is field 22 of /proc/<pid>/stat (clock ticks since boot).
inline qint64 processStartTime(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The command name may hold spaces; the fields after it start behind its last ')'.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    bool ok = false;
    const qint64 start = fields.value(22 - 3).toLongLong(&ok);
    return ok ? start : -1;
}

// `pid` as the owner recorded by an instance that started `ticksEarlier` before the process that has it now.
inline QString claimOwner(qint64 pid, qint64 ticksEarlier = 0)
{
    return QStringLiteral("%1 %2").arg(pid).arg(processStartTime(pid) - ticksEarlier);
}
