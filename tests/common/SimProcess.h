#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Starts the vqd-sim program `binary` with `args`, serving in `runtimeDir`
// (its XDG_RUNTIME_DIR), and waits for its first line, which says what it
// serves: from then on a tool finds it.
inline bool startSimProcess(QProcess& process, const QString& binary, const QString& runtimeDir,
                            const QStringList& args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    process.setProcessEnvironment(env);
    process.start(binary, args);
    return process.waitForStarted(5000) && process.waitForReadyRead(5000);
}

// Stops a simulator started with startSimProcess (nothing when there is none).
inline void stopSimProcess(QProcess* process)
{
    if (!process)
        return;
    process->terminate();
    process->waitForFinished(5000);
}
