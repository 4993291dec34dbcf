#pragma once

#include <QString>
#include <QTextStream>

// Reads the processor's current program and its six slots into a
// whole-machine preset file, with progress on `err`; 0 when the file was written.
// `device`: the processor's path; empty: the first free one.
int pullWholeMachine(const QString& file, QTextStream& err, const QString& device = QString());
