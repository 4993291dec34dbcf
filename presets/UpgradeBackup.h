#pragma once

#include <QDateTime>
#include <QString>

namespace vqd {

// Where the processor's tuning is saved before a firmware upgrade: a
// whole-machine preset file in the user's documents folder, named with the
// date and time so that no earlier backup is overwritten.
QString upgradeBackupFile(const QDateTime& when = QDateTime::currentDateTime());

} // namespace vqd
